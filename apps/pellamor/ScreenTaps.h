#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
}

/// What a player's finger and eyes do on the running scene: nodes found by name or path, shown or not,
/// and taps through the Director's real touch dispatch (down and up at the node's centre).
class ScreenTaps {
public:
    /// The node at path "A/B/C" of the running scene: the first segment anywhere (depth first), the
    /// following ones among direct children; null when there is none or nothing runs.
    static engine::Node* find(std::string_view path);
    /// The first node named `name` inside `node` (depth first), or null.
    static engine::Node* within(engine::Node* node, std::string_view name);
    /// Whether the node and every parent are visible.
    static bool shown(const engine::Node* node);
    /// Taps the node's centre; true when a listener took the touch.
    static bool tap(engine::Node* node);
    /// The names of the visible tree, indented, for a report of where a run got stuck.
    static std::string visibleNames();

    ScreenTaps() = delete;
};
