#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

#include <map>
#include <vector>

namespace engine {

class Node;

/// Delivers touches to the listeners of a scene: a new touch goes to the listeners of visible nodes in
/// reverse drawing order until one claims and swallows it; moves and the end go to the claimers.
class TouchDispatcher {
public:
    /// Starts touch `id` at `location`; true when any listener claimed it.
    bool touchBegan(Node* root, int id, const Vec2& location);
    /// Moves a claimed touch.
    void touchMoved(int id, const Vec2& location);
    /// Ends a claimed touch.
    void touchEnded(int id, const Vec2& location);
    /// Cancels a claimed touch.
    void touchCancelled(int id, const Vec2& location);
    /// Cancels every touch in progress (scene changes).
    void cancelAll();

    /// The listeners a new touch would be offered to, in the order they would hear it.
    static std::vector<RefPtr<TouchListener>> listenersInTouchOrder(Node* root);

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimers;
    };

    void deliver(int id, const Vec2& location, Phase phase);

    std::map<int, ActiveTouch> active_;
};

} // namespace engine
