/*
 * Plays its parts in order on one target, with current_ and currentStarted_ marking the place
 * between steps.
 */
#include "engine/actions/Sequence.h"

namespace engine {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<TimedAction>> actions)
{
    // Must come before the sum, which dereferences every entry.
    if (!isUsable(actions, "Sequence")) {
        return nullptr;
    }
    Nanos duration = 0;
    for (auto& action : actions) {
        duration += action->getDurationNanos();
    }
    return RefPtr<Sequence>(new Sequence(std::move(actions), duration));
}

void Sequence::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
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
        TimedAction& action = *actions_[current_];
        // A part starts only when its turn comes, so it reads the state that the parts before it
        // left on the node.
        if (!currentStarted_) {
            action.startWithTarget(target);
            currentStarted_ = true;
        }
        // With parts of 100 and 50 ns, step(120) ends the first with 20 left, which the second
        // gets in the same pass.
        left = action.step(left);
        if (!target_) {
            return 0; // a step stopped this sequence (CallAction, RemoveSelf)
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

} // namespace engine
