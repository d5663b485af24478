/*
 * Wraps an interval action and feeds it a reshaped progress: the base class keeps the time, ease
 * bends it, and the result goes to the inner action's update.
 */
#include "engine/actions/BackOutEase.h"

namespace engine {

RefPtr<BackOutEase> BackOutEase::create(const RefPtr<IntervalAction>& action)
{
    return action ? RefPtr<BackOutEase>(new BackOutEase(action)) : nullptr;
}

BackOutEase::BackOutEase(const RefPtr<IntervalAction>& action)
    : IntervalAction(0)
    , inner_(action)
{
    duration_ = action->getDurationNanos();
}

float BackOutEase::ease(float t)
{
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float overshoot = 1.70158f;
    float u = t - 1.0f;
    // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end.
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

void BackOutEase::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void BackOutEase::update(float t)
{
    inner_->update(ease(t));
}

void BackOutEase::stop()
{
    if (inner_->getTarget()) {
        inner_->stop();
    }
    IntervalAction::stop();
}

} // namespace engine
