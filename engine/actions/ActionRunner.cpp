/*
 * Keeps a list of nodes that hold actions and steps those actions once per update. The flag
 * inActionManager_ on a node mirrors its membership in the list, so addTarget needs no search.
 * update steps first and drops the nodes left without actions afterwards.
 */
#include "engine/actions/ActionRunner.h"

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

ActionRunner::~ActionRunner()
{
    clear();
}

void ActionRunner::addTarget(Node* node)
{
    if (!node->inActionManager_) {
        node->inActionManager_ = true;
        targets_.emplace_back(node);
    }
}

bool ActionRunner::hasRunningActions() const
{
    return std::any_of(targets_.begin(), targets_.end(),
        [](const RefPtr<Node>& node) { return !node->paused_ && !node->actions_.empty(); });
}

void ActionRunner::update(Nanos dt)
{
    // Nodes and actions added during this walk start with the next frame.
    std::size_t targetCount = targets_.size();
    // An index survives a reallocation of targets_ when a running action registers another node.
    for (std::size_t i = 0; i < targetCount; ++i) {
        Node* node = targets_[i].get();
        if (node->paused_) {
            continue;
        }
        node->updatingActions_ = true;
        std::size_t actionCount = node->actions_.size();
        for (std::size_t k = 0; k < actionCount; ++k) {
            Action* action = node->actions_[k].get();
            // An action without a target has been stopped but still sits in the list.
            if (!action->getTarget()) {
                continue;
            }
            action->step(dt);
            // The step itself may have stopped the action, so the target is checked again to avoid
            // a second stop.
            if (action->getTarget() && action->isDone()) {
                action->stop();
            }
        }
        node->updatingActions_ = false;
        node->finishStoppedActions();
    }
    std::erase_if(targets_, [](const RefPtr<Node>& node) {
        if (!node->actions_.empty()) {
            return false;
        }
        node->inActionManager_ = false;
        return true;
    });
}

void ActionRunner::clear()
{
    // The loop walks a local list, so changes to targets_ while actions stop cannot disturb it.
    auto targets = std::move(targets_);
    targets_.clear();
    for (auto& node : targets) {
        node->stopAllActions();
        node->inActionManager_ = false;
    }
}

} // namespace engine
