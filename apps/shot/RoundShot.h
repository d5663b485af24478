#pragma once

#include <string>

/// Plays a round headless on the virtual clock until the screen shows four cards, one with its
/// bingo and one frozen by a bad claim, and writes that screen to a PNG file.
class RoundShot {
public:
    /// Renders the round at `width` × `height` pixels into `path`; false when nothing was written.
    static bool render(const std::string& path, int width, int height);

    RoundShot() = delete;
};
