#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Waits; used between the steps of a sequence.
class Delay : public IntervalAction {
public:
    /// Waits `duration` seconds.
    static RefPtr<Delay> create(float duration) { return RefPtr<Delay>(new Delay(duration)); }

    void update(float) override { }

protected:
    explicit Delay(float duration)
        : IntervalAction(duration)
    {
    }
};

} // namespace engine
