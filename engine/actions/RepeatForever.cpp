/*
 * Restarts the inner action whenever it is done, and reports no left-over time because it has no
 * end of its own.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<TimedAction>& action)
{
    return action ? RefPtr<RepeatForever>(new RepeatForever(action)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

Nanos RepeatForever::step(Nanos dt)
{
    Nanos left = dt;
    while (true) {
        left = inner_->step(left);
        if (!target_ || !inner_->isDone()) {
            return 0;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        // An action without duration hands its time back unused, so without this exit the loop
        // would not end.
        if (left <= 0 || inner_->getDurationNanos() <= kTimeTolerance) {
            return 0;
        }
    }
}

void RepeatForever::stop()
{
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

} // namespace engine
