#include "engine/core/SystemClock.h"
#include "engine/testing/FakeClock.h"

#include "TestScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// 2026-03-01 12:30:00 UTC.
constexpr std::time_t kMoment = 1772368200;

TEST(FakeClock, StandsStillUntilMovedAndUsesItsFixedZone)
{
    engine::FakeClock clock(kMoment, 9 * 3600);
    EXPECT_EQ(clock.nowSeconds(), kMoment);
    clock.advance(90);
    EXPECT_EQ(clock.nowSeconds(), kMoment + 90);
    // 12:30:00 UTC plus 90 s is 12:31:30, and nine hours east of UTC that reads 21:31:30.
    const std::tm local = clock.localNow();
    EXPECT_EQ(local.tm_year + 1900, 2026);
    EXPECT_EQ(local.tm_mon + 1, 3);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 21);
    EXPECT_EQ(local.tm_min, 31);
    EXPECT_EQ(local.tm_sec, 30);

    // Out-of-range fields normalise like mktime: month 13 of 2026 is January 2027.
    std::tm date {};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 12;
    date.tm_mday = 1;
    date.tm_hour = 10;
    const std::time_t target = clock.makeLocalTime(date);
    EXPECT_EQ(target, 1798797600 - 9 * 3600); // 2027-01-01 10:00 UTC, minus the zone's offset
    EXPECT_EQ(clock.localTime(target).tm_hour, 10);
    clock.set(target);
    // The moment stays the same and only the zone changes: 10:00 at nine hours east is 01:00 UTC.
    clock.setUtcOffset(0);
    EXPECT_EQ(clock.localNow().tm_hour, 1);
}

TEST(SystemClock, LocalTimeAndMakeLocalTimeAreInverse)
{
    enginetest::TestScopedEnv zone("TZ", "Europe/Berlin");
    // Makes the C library read the TZ value just set, which must happen before any conversion.
    tzset();
    const engine::SystemClock clock;
    for (const std::time_t moment : { kMoment, kMoment + 120 * 86400 }) { // winter and summer time
        const std::tm local = clock.localTime(moment);
        EXPECT_EQ(clock.makeLocalTime(local), moment);
    }
    EXPECT_EQ(clock.localTime(kMoment).tm_hour, 13);
}

} // namespace
