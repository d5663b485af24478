#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Turns the target by an angle (degrees, clockwise) over a duration.
class RotateBy : public IntervalAction {
public:
    /// Turns by `degrees` over `duration` seconds.
    static RefPtr<RotateBy> create(float duration, float degrees)
    {
        return RefPtr<RotateBy>(new RotateBy(duration, degrees));
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float degrees)
        : IntervalAction(duration)
        , angle_(degrees)
    {
    }

    float angle_;
    float start_ = 0;
};

} // namespace engine
