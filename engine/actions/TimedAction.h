#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// An action with a known duration (instants have 0); only these can be parts of sequences and spawns.
class TimedAction : public Action {
public:
    /// Duration in seconds.
    double getDuration() const { return toSeconds(duration_); }
    /// Duration in nanoseconds.
    Nanos getDurationNanos() const { return duration_; }

protected:
    explicit TimedAction(Nanos duration)
        : duration_(duration)
    {
    }

    Nanos duration_ = 0;
};

} // namespace engine
