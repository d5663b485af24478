/*
 * Interpolates from the position found at the start, overwriting what else moved the node
 * meanwhile.
 */
#include "engine/actions/MoveTo.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position)
{
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    // Using end_ itself keeps rounding out of the final position.
    target_->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

} // namespace engine
