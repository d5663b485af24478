/*
 * Gives whole seconds since the Unix epoch from the machine's wall clock, which can be set back.
 */
#pragma once

#include "server/common/Clock.h"

#include <chrono>

/// The real clock.
class SystemClock final : public Clock {
public:
    std::int64_t now() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};
