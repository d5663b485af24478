#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Engine time in whole nanoseconds. Timers and actions count in it so that thousands of 1/60 s frames
/// add up exactly instead of drifting as float seconds do.
using Nanos = std::int64_t;

/// Slack used wherever a deadline is compared with the clock: a deadline this close counts as reached,
/// so a step size that rounds down by a nanosecond never costs a whole extra frame.
inline constexpr Nanos kTimeTolerance = 1000;

/// Converts seconds to nanoseconds, rounded to the nearest; negative values become 0.
inline Nanos toNanos(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<Nanos>(std::llround(seconds * 1e9));
}

/// Converts nanoseconds to seconds.
inline double toSeconds(Nanos nanos)
{
    return static_cast<double>(nanos) / 1e9;
}

} // namespace engine

namespace engine {

/// Repeat count meaning "until cancelled" for timers and repeated actions.
inline constexpr unsigned kRepeatForever = 0xffffffffu;

} // namespace engine
