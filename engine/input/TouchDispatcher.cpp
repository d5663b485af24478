/*
 * Routes touches from a node tree to listeners and remembers, per touch id, who claimed each one.
 * touchBegan offers a new touch from the topmost listener down and stores an entry only if
 * somebody claims it. Moves, ends and cancels then go through deliver straight to those claimers,
 * without walking the tree again. Handlers may change the tree, the listeners or the table of
 * active touches, so the code works on copies and holds references while they run.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/core/Node.h"
#include "engine/input/TouchListener.h"

#include <algorithm>

namespace engine {

namespace {

// Appends listeners in drawing order: children below z 0, the node, then the other children.
void collect(Node* node, std::vector<RefPtr<TouchListener>>& out)
{
    // Returning here skips the whole subtree, so a visible child of a hidden node hears nothing
    // either.
    if (!node->isVisible()) {
        return;
    }
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        collect(children[i].get(), out);
    }
    for (const auto& listener : node->getTouchListeners()) {
        out.push_back(listener);
    }
    for (; i < children.size(); ++i) {
        collect(children[i].get(), out);
    }
}

// A listener may have been detached, disabled, hidden or taken off the stage by an earlier handler.
bool canHear(const TouchListener& listener)
{
    Node* owner = listener.getOwner();
    return listener.isEnabled() && owner && owner->isRunning() && owner->isVisibleInTree();
}

} // namespace

std::vector<RefPtr<TouchListener>> TouchDispatcher::listenersInTouchOrder(Node* root)
{
    std::vector<RefPtr<TouchListener>> listeners;
    if (root) {
        collect(root, listeners);
    }
    // Reversing the drawing order puts the topmost first: a child at z -1, its parent and a child
    // at z 0 are collected in that order and asked as z 0, parent, z -1.
    std::reverse(listeners.begin(), listeners.end());
    return listeners;
}

bool TouchDispatcher::touchBegan(Node* root, int id, const Vec2& location)
{
    // An id that is still active is cancelled first, so its old claimers get a closing call before
    // the entry is replaced.
    if (active_.count(id)) {
        touchCancelled(id, location);
    }
    ActiveTouch active;
    active.touch = { id, location, location, location };
    for (auto& listener : listenersInTouchOrder(root)) {
        // Keep the owner alive while its handler runs, even if the handler removes it.
        RefPtr<Node> owner(listener->getOwner());
        // Checked just before each call, not while collecting, because an earlier handler for this
        // same touch may have changed the answer.
        if (!canHear(*listener) || !listener->onTouchBegan) {
            continue;
        }
        // Calls a copy, so a handler that replaces onTouchBegan does not destroy the function it
        // is running in.
        auto began = listener->onTouchBegan;
        if (!began(active.touch)) {
            continue;
        }
        active.claimers.push_back(listener);
        if (listener->isSwallowing()) {
            break;
        }
    }
    bool claimed = !active.claimers.empty();
    if (claimed) {
        active_[id] = std::move(active);
    }
    return claimed;
}

void TouchDispatcher::touchMoved(int id, const Vec2& location)
{
    deliver(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& location)
{
    deliver(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location)
{
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAll()
{
    // Looks up the first entry afresh each round, since handlers may alter the map; deliver erases
    // the entry before calling anyone.
    while (!active_.empty()) {
        auto it = active_.begin();
        deliver(it->first, it->second.touch.location, Phase::Cancelled);
    }
}

void TouchDispatcher::deliver(int id, const Vec2& location, Phase phase)
{
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    Touch& touch = it->second.touch;
    touch.previousLocation = touch.location;
    touch.location = location;
    Touch copy = touch;
    // Both the touch and the claimer list are copied, because the entry may be gone by the time
    // the handlers run.
    auto claimers = it->second.claimers;
    if (phase != Phase::Moved) {
        active_.erase(it);
    }
    for (auto& listener : claimers) {
        Node* rawOwner = listener->getOwner();
        // Claimers detached or disabled since the touch began are skipped; visibility is not
        // checked again here.
        if (!rawOwner || !listener->isEnabled()) {
            continue;
        }
        RefPtr<Node> owner(rawOwner);
        auto& handler = phase == Phase::Moved ? listener->onTouchMoved
            : phase == Phase::Ended           ? listener->onTouchEnded
                                              : listener->onTouchCancelled;
        if (handler) {
            auto call = handler;
            call(copy);
        }
    }
}

} // namespace engine
