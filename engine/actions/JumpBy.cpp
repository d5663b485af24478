#include "engine/actions/JumpBy.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

RefPtr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return RefPtr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t)
{
    // Each hop is a parabola 4·h·f·(1 − f) over its fraction f; the whole path drifts linearly by delta.
    float hop = t >= 1.0f ? 0.0f : std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(position);
    previous_ = position;
}

} // namespace engine
