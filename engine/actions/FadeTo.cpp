/*
 * Blends the opacity linearly from the value found at the start to end_.
 */
#include "engine/actions/FadeTo.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity)
{
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // From 255 to 0, t = 0.25 gives 191.25, set as 191. Clamping stops an overshooting ease from
    // wrapping the byte.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

} // namespace engine
