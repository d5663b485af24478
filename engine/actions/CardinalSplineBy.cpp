/*
 * Moves a node along a spline whose points are offsets from a start position. update picks the
 * segment for the progress, lets pointAt blend four neighbouring points and sets the sum as
 * position. Movement by others between updates is folded into start_, so it is kept.
 */
#include "engine/actions/CardinalSplineBy.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

RefPtr<CardinalSplineBy> CardinalSplineBy::create(float duration, std::vector<Vec2> points, float tension)
{
    if (points.empty()) {
        return nullptr;
    }
    return RefPtr<CardinalSplineBy>(new CardinalSplineBy(duration, std::move(points), tension));
}

Vec2 CardinalSplineBy::pointAt(
    const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    float s = (1 - tension) / 2;
    // The weights leave only p1 at t = 0 and only p2 at t = 1, whatever the tension.
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

void CardinalSplineBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void CardinalSplineBy::update(float t)
{
    auto last = static_cast<long>(points_.size()) - 1;
    auto at = [&](long i) {
        // Clamping repeats the first or last point where an outer segment lacks a neighbour.
        return points_[static_cast<std::size_t>(std::clamp(i, 0L, last))];
    };
    long segment = last;
    float local = 1.0f;
    if (t < 1.0f && last > 0) {
        float perSegment = 1.0f / static_cast<float>(last);
        // With five points perSegment is 0.25, so t = 0.6 gives segment 2 and local 0.4.
        segment = std::min(static_cast<long>(t / perSegment), last);
        local = (t - perSegment * static_cast<float>(segment)) / perSegment;
    }
    Vec2 offset = pointAt(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), tension_, local);
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + offset;
    target_->setPosition(position);
    previous_ = position;
}

} // namespace engine
