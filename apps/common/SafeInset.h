#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Size.h"

#include <optional>
#include <string>

/// Distances in frame pixels that a notch or rounded corners take from each edge of the frame.
struct SafeInset {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    /// "L,T,R,B": four comma-separated pixel distances, none negative; nothing when the text is not one.
    static std::optional<SafeInset> parse(const std::string& text);

    /// The safe area in the design points of the game at `frame` (the game's design size for it).
    engine::Rect safeArea(const engine::Size& frame) const;
};
