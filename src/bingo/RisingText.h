#pragma once

#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

/// The short gain texts that rise off a cell ("XP+3", "Key+1", "+50"): bold italic 25 with a dark
/// outline; they swell to 1.2 and back over 0.5 s, then rise 100 points while fading out over 1 s,
/// and remove themselves.
class RisingText {
public:
    /// Font of every gain text.
    static constexpr const char* kFont = "fonts/NotoSansDisplay-BoldItalic.ttf";

    /// Shows `text` in `color` at `position` of `parent`, at z-order 50.
    static void show(
        engine::Node& parent, const std::string& text, engine::Rgba color, engine::Vec2 position);

    /// Hears every gain text shown (tests and replays add up what the player was shown).
    using Observer = std::function<void(const std::string& text, engine::Rgba color)>;

    /// Sets the observer (empty: none).
    static void setObserver(Observer observer);

    RisingText() = delete;
};
