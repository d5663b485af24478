#pragma once

#include "engine/actions/ProgressFromTo.h"

namespace engine {

/// Drives the target's percentage from its current value to another.
class ProgressTo : public ProgressFromTo {
public:
    /// Runs to `to` percent over `duration` seconds.
    static RefPtr<ProgressTo> create(float duration, float to)
    {
        return RefPtr<ProgressTo>(new ProgressTo(duration, to));
    }

    void startWithTarget(Node* target) override;

protected:
    ProgressTo(float duration, float to)
        : ProgressFromTo(duration, 0, to)
    {
    }
};

} // namespace engine
