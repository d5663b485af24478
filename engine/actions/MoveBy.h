#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

namespace engine {

/// Moves the target by a delta over a duration. Moves that run at the same time on one node add up.
class MoveBy : public IntervalAction {
public:
    /// Moves by `delta` over `duration` seconds.
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta)
        : IntervalAction(duration)
        , delta_(delta)
    {
    }

    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
