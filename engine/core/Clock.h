#pragma once

#include <chrono>
#include <ctime>

namespace engine {

/// Wall-clock and local calendar time (the bonus timer, notification dates). Frame time is not here:
/// the Director feeds elapsed time to the scheduler itself.
class Clock {
public:
    virtual ~Clock() = default;

    /// The current wall-clock time.
    virtual std::chrono::system_clock::time_point now() const = 0;

    /// The local calendar date and time of a moment.
    virtual std::tm localTime(std::time_t moment) const = 0;

    /// The moment of a local calendar date and time, normalising out-of-range fields and honouring
    /// tm_isdst like mktime; -1 when it cannot be represented.
    virtual std::time_t makeLocalTime(std::tm local) const = 0;

    /// The current time in whole seconds since 1970.
    std::time_t nowSeconds() const { return std::chrono::system_clock::to_time_t(now()); }

    /// The current local calendar date and time.
    std::tm localNow() const { return localTime(nowSeconds()); }
};

} // namespace engine
