/*
 * Turns elapsed nanoseconds into progress for update and returns the time left over at the end.
 */
#include "engine/actions/IntervalAction.h"

#include <algorithm>
#include <cmath>

namespace engine {

void IntervalAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

Nanos IntervalAction::step(Nanos dt)
{
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    // A zero duration ends here too, before the division below. A duration of 100 with 130 elapsed
    // returns 30.
    if (elapsed_ + kTimeTolerance >= duration_) {
        done_ = true;
        update(1.0f);
        return std::max<Nanos>(elapsed_ - duration_, 0);
    }
    update(static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(duration_)));
    return 0;
}

void IntervalAction::seekForward(float t)
{
    Nanos wanted
        = t >= 1.0f ? duration_ : static_cast<Nanos>(std::llround(static_cast<double>(t) * duration_));
    // At the end even a step of zero is made, so an action without duration still finishes.
    if (wanted > elapsed_ || t >= 1.0f) {
        step(std::max<Nanos>(wanted - elapsed_, 0));
    }
}

} // namespace engine
