#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

/// Jumps the target to a position in a number of hops of a given height.
class JumpTo : public JumpBy {
public:
    /// Jumps to `position` in `jumps` hops of `height` over `duration` seconds.
    static RefPtr<JumpTo> create(float duration, const Vec2& position, float height, int jumps)
    {
        return RefPtr<JumpTo>(new JumpTo(duration, position, height, jumps));
    }

    void startWithTarget(Node* target) override;

protected:
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, Vec2(), height, jumps)
        , end_(position)
    {
    }

    Vec2 end_;
};

} // namespace engine
