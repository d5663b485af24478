/*
 * Runs its parts one after another, passing the time one part leaves unused to the next within the
 * same step. current_ and currentStarted_ record the position; startWithTarget resets both, so a
 * sequence can be run again.
 */
#include "engine/Sequence.h"

#include "engine/Log.h"

namespace engine {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    Nanos duration = 0;
    for (auto& action : actions) {
        if (!action) {
            Log::line("Sequence: refused a null action");
            return nullptr;
        }
        duration += action->getDurationNanos();
    }
    if (actions.empty()) {
        return nullptr;
    }
    return RefPtr<Sequence>(new Sequence(std::move(actions), duration));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, Nanos duration)
    : ActionInterval(0)
    , actions_(std::move(actions))
{
    duration_ = duration;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

Nanos Sequence::step(Nanos dt)
{
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    Nanos left = dt;
    Node* target = target_;
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        if (!currentStarted_) {
            action.startWithTarget(target);
            // Started only when its turn comes, so the part takes its starting state from what
            // earlier parts left behind.
            currentStarted_ = true;
        }
        // With parts of 300 and 200, a first step of 400 leaves 100 for the second part.
        left = action.step(left);
        if (!target_) {
            return 0; // a step stopped this sequence (CallFunc, RemoveSelf)
        }
        if (!action.isDone()) {
            return 0;
        }
        action.stop();
        ++current_;
        currentStarted_ = false;
    }
    done_ = true;
    return left;
}

void Sequence::update(float t)
{
    seekForward(t);
}

void Sequence::stop()
{
    // Only the current part can still be attached: step stops finished ones and has not started
    // later ones.
    if (current_ < actions_.size() && currentStarted_ && actions_[current_]->getTarget()) {
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

} // namespace engine
