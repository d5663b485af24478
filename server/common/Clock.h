#pragma once

#include <cstdint>

/// Wall-clock time in whole seconds since the Unix epoch; tests replace it to move time on.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current time in seconds.
    virtual std::int64_t now() const = 0;
};
