#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace engine {

/// Moves the target along a cardinal spline through points given relative to its start position.
/// Tension 0 gives a Catmull-Rom curve, 1 straight segments. Runs alongside other moves.
class CardinalSplineBy : public IntervalAction {
public:
    /// Follows `points` (relative to the start) over `duration` seconds (null without points).
    static RefPtr<CardinalSplineBy> create(float duration, std::vector<Vec2> points, float tension);

    void startWithTarget(Node* target) override;
    void update(float t) override;

    /// The point of the spline segment p1 -> p2 (neighbours p0, p3) at fraction t.
    static Vec2 pointAt(
        const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

protected:
    CardinalSplineBy(float duration, std::vector<Vec2> points, float tension)
        : IntervalAction(duration)
        , points_(std::move(points))
        , tension_(tension)
    {
    }

    std::vector<Vec2> points_;
    float tension_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
