#pragma once

#include "engine/core/Vec2.h"

#include <string>

/// One thing the window told the game, already in the game's terms: a touch in design points, typed
/// text, an editing key, the window going away or coming back, a new size, or the end.
struct DesktopInputEvent {
    /// What happened.
    enum class Kind {
        None, // nothing the game listens to
        TouchBegan,
        TouchMoved,
        TouchEnded,
        Text,
        Backspace,
        Return,
        Background, // the window was minimised
        Foreground, // the window was restored
        Resized,
        Exposed, // the window was uncovered: what it showed must be drawn again
        Quit,
    };

    Kind kind = Kind::None;
    /// The touch's place in design points (origin lower left).
    engine::Vec2 point;
    /// The typed text (UTF-8).
    std::string text;
};
