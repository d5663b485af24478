#pragma once

#include "engine/core/Rect.h"

#include <optional>
#include <string>

/// Plays a round headless on the virtual clock until the screen shows four cards, one with its
/// bingo and one frozen by a bad claim (or, at its start, two numbers called and daubed with their
/// gains rising), and writes that screen to a PNG file.
class RoundShot {
public:
    /// Renders the round at `width` × `height` pixels into `path`, at the game's design size for that
    /// frame and within `safeArea` (design points) when one is given; false when nothing was written.
    static bool render(
        const std::string& path, int width, int height, const std::optional<engine::Rect>& safeArea,
        bool atStart = false);

    RoundShot() = delete;
};
