/*
 * Blends the node's colour, channel by channel, from the one read at the start to the end colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t)
{
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Rounds to the nearest step and clamps before narrowing, so a t above 1 can't wrap: 200 to
    // 255 at 1.2 gives 266, stored as 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

RefPtr<TintTo> TintTo::create(float duration, const Rgb& color)
{
    return RefPtr<TintTo>(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t)
{
    target_->setColor({ mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t) });
}

} // namespace engine
