#include "../app/ScreenTestSupport.h"

#include "data/Helpers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// getDateTime as the game calls it: now and the local calendar come from the Director's clock.
TEST(GetDateTimeOnTheClock, PastMomentsMoveAYearAndMomentsThirteenHoursAheadStay)
{
    screentest::ScreenHarness harness;
    // 2026-06-15 12:00:00 UTC on a clock two hours ahead of UTC (14:00 local).
    constexpr std::int64_t kNow = 1781524800;
    harness.clock->set(kNow);
    harness.clock->setUtcOffset(2 * 3600);
    struct Case {
        int year, month, day, hour, minute;
        unsigned second;
        std::int64_t expected;
    };
    const Case cases[] = {
        // 2026-06-16 03:00 local = 01:00 UTC, 13 hours ahead: kept.
        { 0, 6, 16, 3, 0, 0, 1781571600 },
        { 2026, 6, 16, 3, 0, 0, 1781571600 },
        // 2026-03-01 11:00 local has passed: 2027-03-01 09:00 UTC.
        { 0, 3, 1, 11, 0, 0, 1803891600 },
        // Eleven hours ahead (01:00 local tomorrow) is too soon: a year later.
        { 0, 6, 16, 1, 0, 0, kNow + 11 * 3600 + 365 * 86400 },
        // Exactly 12 hours ahead is kept.
        { 0, 6, 16, 2, 0, 0, kNow + 12 * 3600 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

} // namespace
