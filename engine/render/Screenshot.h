#pragma once

#include <string>

namespace engine {

class Node;

/// Pictures of what is on the stage, drawn off-screen by the SDL software renderer (no display needed):
/// screen tests and tools look at any scene at any frame size this way.
class Screenshot {
public:
    /// Draws the Director's running scene once at its frame size and writes it as a PNG file; false
    /// (logged) when there is no scene or the file cannot be written.
    static bool captureRunningScene(const std::string& path);

    /// Draws a node's subtree as the Director would (its frame size and design fit) and writes it as PNG.
    static bool capture(Node& root, const std::string& path);
};

} // namespace engine
