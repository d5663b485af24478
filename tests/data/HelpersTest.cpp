/*
 * Checks the text, version and date helpers against literal expected values, mostly as tables run
 * row by row. The date tests pass the present moment as getDateTime's last argument, so no clock
 * is involved, but the result also depends on the process-wide TZ variable. They therefore call
 * useZone first, and the fixture's TearDown puts the environment back for later tests.
 */
#include "data/Helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

// A separator closes a piece, and text after the last separator counts only if it isn't empty:
// "a." yields one piece, "a.." two, and empty text none.
TEST(Split, ReadsPiecesLikeALineReader)
{
    const struct {
        std::string text;
        Pieces expected;
    } cases[] = {
        { "", {} },
        { ".", { "" } },
        { "1.3.3", { "1", "3", "3" } },
        { "a..b", { "a", "", "b" } },
        { ".a", { "", "a" } },
        { "a.", { "a" } },
        { "a..", { "a", "" } },
        { "...", { "", "", "" } },
        { "abc", { "abc" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split(c.text, '.'), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(split("x::y", ':'), (Pieces { "x", "", "y" }));
}

// The sign is not counted as a digit, so -999 stays ungrouped. The magnitude of LONG_MIN doesn't
// fit in a long, so negating it first would overflow; its expected text assumes a 64-bit long.
TEST(NumberText, DecimalAndGroupedForms)
{
    const struct {
        long value;
        const char* plain;
        const char* grouped;
    } cases[] = {
        { 0, "0", "0" },
        { 7, "7", "7" },
        { 100, "100", "100" },
        { 999, "999", "999" },
        { 1000, "1000", "1,000" },
        { 99999, "99999", "99,999" },
        { 1234567, "1234567", "1,234,567" },
        { 1000000, "1000000", "1,000,000" },
        { -1, "-1", "-1" },
        { -999, "-999", "-999" },
        { -1000, "-1000", "-1,000" },
        { INT_MAX, "2147483647", "2,147,483,647" },
        { INT_MIN, "-2147483648", "-2,147,483,648" },
        { LONG_MIN, "-9223372036854775808", "-9,223,372,036,854,775,808" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itoa(c.value), c.plain);
        EXPECT_EQ(toScoreString(c.value), c.grouped);
    }
}

// The first differing piece decides. A version that runs out of pieces first is the lower one,
// even if the rest is zero: 1.2 ranks below 1.2.0.
TEST(CompareVersion, ComparesNumberPiecesAsNumbersAndOthersAsText)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        { "1.3.3", "1.3.3", 0 },
        { "1.4", "1.3.3", 1 },
        { "1.3", "1.3.3", -1 },
        { "1.3.3", "1.3", 1 },
        { "1.3.10", "1.3.9", 1 }, // a store version past 9 still prompts the update
        { "1.10.0", "1.9.0", 1 },
        { "2", "10", -1 },
        { "1.007", "1.7", 0 },
        { "1.2", "1.2.0", -1 },
        { "1.3.3", "1.3.4", -1 },
        { "1.30", "1.3", 1 },
        { "1.99999999999999999999", "1.100000000000000000000", -1 }, // no number overflows
        { "1.3b", "1.3a", 1 }, // not numbers: text order
        { "1.10a", "1.9a", -1 },
        { "1.3", "1.3-beta", -1 },
        { "", "", 0 },
        { "", "1", -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersion(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

// Runs a test in a fixed time zone and puts the previous one back afterwards.
class GetDateTime : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps zone data of its own, which follows the changed variable only after
        // tzset.
        tzset();
    }

    void useZone(const char* zone)
    {
        // Only the first call saves; a second one in the same test would record the test's own
        // zone.
        if (!saved_) {
            const char* previous = std::getenv("TZ");
            if (previous) {
                // Copied because the setenv below may invalidate the pointer from getenv.
                savedZone_ = previous;
            }
            saved_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }

    // 2026-06-15 12:00:00 UTC.
    static constexpr std::int64_t kNow = 1781524800;

private:
    bool saved_ = false;
    // Once saved_ is true, no value means TZ was unset, which differs from an empty TZ.
    std::optional<std::string> savedZone_;
};

TEST_F(GetDateTime, MomentsAtLeastTwelveHoursAheadAreKept)
{
    useZone("UTC0");
    // 2026-06-16 01:00 is 13 hours ahead.
    EXPECT_EQ(getDateTime(0, 6, 16, 1, 0, 0, kNow), 1781571600);
    EXPECT_EQ(getDateTime(2026, 6, 16, 1, 0, 0, kNow), 1781571600);
    // Exactly 12 hours ahead is not less than 12 hours.
    EXPECT_EQ(getDateTime(0, 6, 16, 0, 0, 0, kNow), kNow + 12 * 3600);
    // 2030-01-02 03:04:05, a year given outright.
    EXPECT_EQ(getDateTime(2030, 1, 2, 3, 4, 5, kNow), 1893553445);
}

TEST_F(GetDateTime, SoonerOrPastMomentsMoveToNextYear)
{
    useZone("UTC0");
    // 2026-03-01 09:00 has passed: 2027-03-01 09:00.
    EXPECT_EQ(getDateTime(0, 3, 1, 9, 0, 0, kNow), 1803891600);
    EXPECT_EQ(getDateTime(-5, 3, 1, 9, 0, 0, kNow), 1803891600);
    // Eleven hours ahead is too soon.
    const std::int64_t elevenHours = getDateTime(0, 6, 15, 23, 0, 0, kNow);
    // The year adds 365 days because no 29 February lies between June 2026 and June 2027.
    EXPECT_EQ(elevenHours, kNow + 11 * 3600 + 365 * 86400);
    // One second short of 12 hours is too soon as well.
    EXPECT_EQ(getDateTime(0, 6, 15, 23, 59, 59, kNow), kNow + 12 * 3600 - 1 + 365 * 86400);
}

TEST_F(GetDateTime, ReadsTheArgumentsAsLocalTime)
{
    // A positive offset in this notation lies west of UTC, so kNow is 07:00 local and the moment
    // below is 18 hours ahead.
    useZone("EST5");
    // 2026-06-16 01:00 at UTC−5 is 06:00 UTC.
    EXPECT_EQ(getDateTime(0, 6, 16, 1, 0, 0, kNow), 1781589600);
    // Seconds beyond a minute carry over as the calendar does.
    EXPECT_EQ(getDateTime(0, 6, 16, 0, 59, 60, kNow), 1781589600);
}

} // namespace
