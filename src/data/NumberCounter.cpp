#include "data/NumberCounter.h"

#include "data/Helpers.h"

#include <cstdint>

NumberCounter::NumberCounter(int start)
    : target_(start)
    , shown_(start)
{
}

void NumberCounter::setNumber(int value)
{
    target_ = value;
    shown_ = value;
}

bool NumberCounter::setTarget(int value)
{
    target_ = value;
    if (shown_ >= value) {
        shown_ = value;
        return false;
    }
    // One chain of steps at a time: a step already scheduled carries on to the new target.
    if (stepPending_) {
        return false;
    }
    stepPending_ = true;
    return true;
}

bool NumberCounter::step()
{
    stepPending_ = false;
    // The target may have dropped (or been shown at once) while the step waited.
    if (shown_ >= target_) {
        return false;
    }
    const std::int64_t gap = static_cast<std::int64_t>(target_) - shown_;
    const int increment = gap > 1000 ? 321 : gap > 100 ? 21 : gap > 10 ? 3 : 1;
    shown_ += increment;
    if (shown_ < target_) {
        stepPending_ = true;
        return true;
    }
    return false;
}

std::string NumberCounter::toString(int value, bool grouping)
{
    return grouping ? toScoreString(value) : itoa(value);
}
