#pragma once

#include "engine/core/Clock.h"

namespace engine {

/// The real clock: the system's wall clock and its local time zone.
class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    std::tm localTime(std::time_t moment) const override;
    std::time_t makeLocalTime(std::tm local) const override { return std::mktime(&local); }
};

} // namespace engine
