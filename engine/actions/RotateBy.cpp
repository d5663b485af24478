/*
 * Turns the node linearly from the rotation it had at the start: from 10 by 90, update(0.5) sets
 * 55.
 */
#include "engine/actions/RotateBy.h"

#include "engine/core/Node.h"

namespace engine {

void RotateBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t)
{
    target_->setRotation(start_ + angle_ * t);
}

} // namespace engine
