/*
 * Interpolates the percentage linearly and sets exactly to_ at the end.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/core/Node.h"

namespace engine {

void ProgressFromTo::update(float t)
{
    target_->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

} // namespace engine
