/*
 * Wraps another action and feeds it eased progress, so the inner action does the visible work.
 */
#include "engine/EaseBackOut.h"

namespace engine {

RefPtr<EaseBackOut> EaseBackOut::create(const RefPtr<ActionInterval>& action)
{
    return action ? RefPtr<EaseBackOut>(new EaseBackOut(action)) : nullptr;
}

EaseBackOut::EaseBackOut(const RefPtr<ActionInterval>& action)
    : ActionInterval(0)
    , inner_(action)
{
    duration_ = action->getDurationNanos();
}

float EaseBackOut::ease(float t)
{
    if (t >= 1.0f) {
        return 1.0f;
    }
    // At t = 0.5, u is -0.5 and the result about 1.088, already past the end; at t = 0 the terms
    // cancel to 0.
    constexpr float overshoot = 1.70158f;
    float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

void EaseBackOut::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBackOut::update(float t)
{
    inner_->update(ease(t));
}

void EaseBackOut::stop()
{
    // Skips an inner action that has no target.
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

} // namespace engine
