#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Drives the target's percentage (Node::setPercentage, progress timers) from one value to another.
class ProgressFromTo : public IntervalAction {
public:
    /// Runs from `from` to `to` percent over `duration` seconds.
    static RefPtr<ProgressFromTo> create(float duration, float from, float to)
    {
        return RefPtr<ProgressFromTo>(new ProgressFromTo(duration, from, to));
    }

    void update(float t) override;

protected:
    ProgressFromTo(float duration, float from, float to)
        : IntervalAction(duration)
        , from_(from)
        , to_(to)
    {
    }

    float from_;
    float to_;
};

} // namespace engine
