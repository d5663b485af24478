#pragma once

namespace engine {
class Node;
}

/// Makes a node modal: it claims and swallows every touch at its start, in its place in the drawing
/// order, so while it is on the stage nothing drawn below it hears a touch. A null node is ignored.
void modalLayer(engine::Node* node);
