#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Time.h"

namespace engine {

class Node;

/// Something that changes a node over time. Node::runAction starts it on a target; the action manager
/// steps it every frame while the target is on the stage, and stops it when it is done. Composite actions
/// (Sequence, Spawn, Repeat) step their parts, handing unused time from one part to the next.
class Action : public RefCounted {
public:
    /// Tag of an action that has none.
    static constexpr int kInvalidTag = -1;

    /// The node the action runs on; null before it starts and once it has stopped.
    Node* getTarget() const { return target_; }
    /// Sets the tag used by Node::stopActionWithTag.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    /// Binds the action to its target and takes the starting state (positions, opacity...).
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` and returns the part of `dt` left over once the action is done (0 otherwise).
    virtual Nanos step(Nanos dt) = 0;
    /// True once the action has reached its end.
    virtual bool isDone() const = 0;
    /// Detaches the action from its target; it no longer changes anything.
    virtual void stop();

protected:
    Action() = default;

    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

} // namespace engine
