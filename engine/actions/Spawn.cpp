/*
 * Starts its parts together and gives each running one the same dt, ending in the step where no
 * part is left unfinished.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<TimedAction>> actions)
{
    if (!isUsable(actions, "Spawn")) {
        return nullptr;
    }
    Nanos duration = 0;
    for (auto& action : actions) {
        // The longest part sets the length: 100 and 60 ns give 100.
        duration = std::max(duration, action->getDurationNanos());
    }
    return RefPtr<Spawn>(new Spawn(std::move(actions), duration));
}

void Spawn::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    for (auto& action : actions_) {
        action->startWithTarget(target);
    }
}

Nanos Spawn::step(Nanos dt)
{
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    // What is left once the longest part has ended: the smallest leftover among parts ending now.
    Nanos left = dt;
    bool allDone = true;
    for (auto& action : actions_) {
        if (!action->getTarget()) {
            continue; // ended earlier
        }
        Nanos partLeft = action->step(dt);
        // A part's step may have stopped this spawn, so the remaining parts are left alone.
        if (!target_) {
            return 0;
        }
        if (action->isDone()) {
            action->stop();
            // Parts of 100 and 60 ns ending in one step(120) leave 20 and 60; the spawn itself has
            // 20 over.
            left = std::min(left, partLeft);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0;
    }
    done_ = true;
    return left;
}

} // namespace engine
