#pragma once

#include "engine/core/Node.h"

namespace engine {

/// A layer covering the visible area that takes every touch, so nothing drawn below it hears one. Popups
/// put their content on it; makeModal gives the same power to any node.
class ModalLayer : public Node {
public:
    /// Creates a layer of the visible size at the visible origin (null on failure).
    static RefPtr<ModalLayer> create();

    /// Attaches to `node` a listener that claims and swallows every touch while the node is on the stage
    /// and visible; returns it (null for a null node).
    static RefPtr<TouchListener> makeModal(Node* node);

protected:
    ModalLayer() = default;
    bool init() override;
};

} // namespace engine
