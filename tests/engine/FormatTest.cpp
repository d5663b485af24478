/*
 * Checks that format follows printf's conversions and returns long results whole.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, FormatsLikePrintfAtAnyLength)
{
    EXPECT_EQ(engine::format("%d::%s::%02d", 12, "android", 7), "12::android::07");
    EXPECT_EQ(engine::format("%s", ""), "");
    const std::string longText(5000, 'x');
    EXPECT_EQ(engine::format("<%s>", longText.c_str()), "<" + longText + ">");
    // One past 2^53 in magnitude, so a detour through double would change the last digit.
    EXPECT_EQ(engine::format("%lld", -9007199254740993LL), "-9007199254740993");
}

} // namespace
