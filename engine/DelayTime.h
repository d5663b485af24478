#pragma once

#include "engine/ActionInterval.h"

namespace engine {

/// Waits; used between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    /// Waits `duration` seconds.
    static RefPtr<DelayTime> create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }

    void update(float) override { }

protected:
    explicit DelayTime(float duration)
        : ActionInterval(duration)
    {
    }
};

} // namespace engine
