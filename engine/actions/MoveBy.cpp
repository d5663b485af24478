#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta)
{
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t)
{
    // Whatever else moved the node since the last update shifts this move's start along.
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}

} // namespace engine
