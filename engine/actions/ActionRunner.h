#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {

class Node;

/// Steps the actions of every node that has some, once per frame, in the order the nodes got their first
/// action. It holds each such node until its last action has ended, so running actions keep it alive.
class ActionRunner {
public:
    ActionRunner() = default;
    ~ActionRunner();
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    /// Registers a node that has just been given an action (Node::runAction calls it).
    void addTarget(Node* node);
    /// Steps the actions of every node on the stage by `dt`.
    void update(Nanos dt);
    /// Drops every node and stops their actions.
    void clear();
    /// True while a node on the stage has an action to step (the screen is moving).
    bool hasRunningActions() const;
    /// Number of nodes holding actions (diagnostics).
    std::size_t getTargetCount() const { return targets_.size(); }

private:
    std::vector<RefPtr<Node>> targets_;
};

} // namespace engine
