#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"

#include <functional>

namespace engine {

class Node;

/// Hears one touch at a time on behalf of the node it is attached to (Node::addTouchListener). Listeners
/// are asked in reverse drawing order (the node drawn on top first). onTouchBegan returns true to claim
/// the touch: only claimers hear its moves and end. A claiming listener that swallows stops the touch
/// from reaching the listeners below it.
class TouchListener : public RefCounted {
public:
    /// Creates a listener that claims nothing until onTouchBegan is set.
    static RefPtr<TouchListener> create();

    /// Asked when a touch starts; return true to claim it.
    std::function<bool(Touch&)> onTouchBegan;
    /// A claimed touch moved.
    std::function<void(Touch&)> onTouchMoved;
    /// A claimed touch ended.
    std::function<void(Touch&)> onTouchEnded;
    /// A claimed touch was cancelled (the system took it, or the scene changed).
    std::function<void(Touch&)> onTouchCancelled;

    /// Whether a claim stops the touch from reaching listeners below.
    void setSwallowing(bool swallow) { swallow_ = swallow; }
    bool isSwallowing() const { return swallow_; }
    /// A disabled listener hears nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Marks a listener that claims a touch wherever it lands, not only on its node's box (a modal
    /// layer): nothing drawn under it can be touched.
    void setClaimsEverywhere(bool everywhere) { everywhere_ = everywhere; }
    bool claimsEverywhere() const { return everywhere_; }
    /// The node it is attached to, or null.
    Node* getOwner() const { return owner_; }

private:
    friend class Node;
    TouchListener() = default;

    Node* owner_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool everywhere_ = false;
};

} // namespace engine
