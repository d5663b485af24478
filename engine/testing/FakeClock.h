#pragma once

#include "engine/core/Clock.h"

namespace engine {

/// A clock for tests: it stands still until set or advanced, and its local time zone is a fixed
/// offset from UTC without daylight saving, so calendar results are the same on every machine.
class FakeClock : public Clock {
public:
    /// Starts at this moment (seconds since 1970) in a zone this many seconds east of UTC.
    explicit FakeClock(std::time_t start = 0, long utcOffsetSeconds = 0)
        : now_(start)
        , offset_(utcOffsetSeconds)
    {
    }

    std::chrono::system_clock::time_point now() const override
    {
        return std::chrono::system_clock::from_time_t(now_);
    }
    std::tm localTime(std::time_t moment) const override;
    std::time_t makeLocalTime(std::tm local) const override;

    /// Sets the current moment (seconds since 1970).
    void set(std::time_t moment) { now_ = moment; }

    /// Moves the clock forward (or back, with a negative count) by whole seconds.
    void advance(std::time_t seconds) { now_ += seconds; }

    /// Sets the local zone's offset from UTC in seconds (east positive).
    void setUtcOffset(long seconds) { offset_ = seconds; }

private:
    std::time_t now_;
    long offset_;
};

} // namespace engine
