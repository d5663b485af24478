#pragma once

#include "engine/core/Node.h"

#include <string>

/// A short line that tells the player what a tap did (a pack bought, an account connected): on a
/// dark plate near the top of the screen, it fades in, stays a moment and goes by itself, taking no
/// touch. A new toast on the same screen replaces the one showing.
class Toast {
public:
    /// Seconds a toast stays readable, between its fade in and its fade out.
    static constexpr float kShownSeconds = 1.8f;

    /// Shows `text` over `area` (a screen's content area), named "toast".
    static void show(engine::Node& area, const std::string& text);

    Toast() = delete;
};
