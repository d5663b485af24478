#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

namespace engine {

/// Moves the target by a delta in a number of parabolic hops of a given height. Runs alongside other moves.
class JumpBy : public IntervalAction {
public:
    /// Jumps by `delta` in `jumps` hops of `height` over `duration` seconds.
    static RefPtr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : IntervalAction(duration)
        , delta_(delta)
        , height_(height)
        , jumps_(jumps)
    {
    }

    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
