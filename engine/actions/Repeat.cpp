/*
 * Restarts the inner action until it has run times_ times, all driven from step. update serves an
 * outer ease, through seekForward.
 */
#include "engine/actions/Repeat.h"

namespace engine {

RefPtr<Repeat> Repeat::create(const RefPtr<TimedAction>& action, unsigned times)
{
    return action ? RefPtr<Repeat>(new Repeat(action, times)) : nullptr;
}

Repeat::Repeat(const RefPtr<TimedAction>& action, unsigned times)
    : IntervalAction(0)
    , inner_(action)
    , times_(times)
{
    duration_ = action->getDurationNanos() * static_cast<Nanos>(times);
}

void Repeat::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    count_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

Nanos Repeat::step(Nanos dt)
{
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    Nanos left = dt;
    // With runs of 100 ms and a step of 250 ms, two runs end and the third gets 50 ms. With zero
    // times the whole step is handed back.
    while (count_ < times_) {
        left = inner_->step(left);
        // The inner step may have stopped this action, leaving no target to restart on.
        if (!target_) {
            return 0;
        }
        if (!inner_->isDone()) {
            return 0;
        }
        inner_->stop();
        if (++count_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    done_ = true;
    return left;
}

void Repeat::update(float t)
{
    seekForward(t);
}

void Repeat::stop()
{
    if (inner_->getTarget()) {
        inner_->stop();
    }
    IntervalAction::stop();
}

} // namespace engine
