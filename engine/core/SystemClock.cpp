/*
 * Breaks a time down into local calendar fields with localtime_r, which fills the caller's buffer
 * instead of a shared static one.
 */
#include "engine/core/SystemClock.h"

namespace engine {

std::tm SystemClock::localTime(std::time_t moment) const
{
    std::tm local {};
    localtime_r(&moment, &local);
    return local;
}

} // namespace engine
