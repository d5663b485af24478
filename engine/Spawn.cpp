/*
 * Steps all its parts with the same time and ends once none is still running. A part's own target
 * doubles as its running mark: startWithTarget sets it, and stopping a finished part clears it, so
 * later steps pass over it.
 */
#include "engine/Spawn.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    Nanos duration = 0;
    for (auto& action : actions) {
        if (!action) {
            Log::line("Spawn: refused a null action");
            return nullptr;
        }
        duration = std::max(duration, action->getDurationNanos());
    }
    if (actions.empty()) {
        return nullptr;
    }
    return RefPtr<Spawn>(new Spawn(std::move(actions), duration));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, Nanos duration)
    : ActionInterval(0)
    , actions_(std::move(actions))
{
    duration_ = duration;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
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
        // A part may stop this whole action during its step, which clears target_; the remaining
        // parts must then not be stepped.
        if (!target_) {
            return 0;
        }
        if (action->isDone()) {
            action->stop();
            // Parts of 300 and 200 stepped by 400 leave 100 and 200; the longer one decides, so
            // 100 is returned.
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

void Spawn::update(float t)
{
    seekForward(t);
}

void Spawn::stop()
{
    for (auto& action : actions_) {
        if (action->getTarget()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

} // namespace engine
