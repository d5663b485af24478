#include "engine/testing/FakeClock.h"

namespace engine {

std::tm FakeClock::localTime(std::time_t moment) const
{
    const std::time_t shifted = moment + offset_;
    std::tm local {};
    gmtime_r(&shifted, &local);
    return local;
}

std::time_t FakeClock::makeLocalTime(std::tm local) const
{
    // The fake zone has no daylight saving, so tm_isdst is ignored.
    local.tm_isdst = 0;
    const std::time_t asUtc = timegm(&local);
    return asUtc == -1 ? -1 : asUtc - offset_;
}

} // namespace engine
