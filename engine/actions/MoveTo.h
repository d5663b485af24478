#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

namespace engine {

/// Moves the target in a straight line to a position; it ends exactly there.
class MoveTo : public IntervalAction {
public:
    /// Moves to `position` over `duration` seconds.
    static RefPtr<MoveTo> create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Vec2& position)
        : IntervalAction(duration)
        , end_(position)
    {
    }

    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
