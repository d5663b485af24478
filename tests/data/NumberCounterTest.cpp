#include "data/NumberCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Runs a count-up to its end and returns the shown value after every step.
std::vector<int> countUp(NumberCounter& counter, int target)
{
    std::vector<int> shown;
    bool due = counter.setTarget(target);
    while (due) {
        due = counter.step();
        shown.push_back(counter.shown());
    }
    return shown;
}

TEST(NumberCounter, CountsUpInShrinkingStepsAndEndsOnTheTarget)
{
    NumberCounter counter(0);
    const std::vector<int> shown = countUp(counter, 5000);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 5000);
    EXPECT_EQ(counter.target(), 5000);
    int previous = 0;
    for (int value : shown) {
        const int gap = 5000 - previous;
        const int expectedStep = gap > 1000 ? 321 : gap > 100 ? 21 : gap > 10 ? 3 : 1;
        EXPECT_EQ(value - previous, expectedStep) << "after " << previous;
        previous = value;
    }
    // 13 × 321 takes the gap to 827; 34 × 21 to 113, one more to 92; 28 × 3 to 8; then 8 × 1.
    EXPECT_EQ(shown.size(), 13u + 35u + 28u + 8u);
}

TEST(NumberCounter, LowerOrEqualValuesShowAtOnce)
{
    NumberCounter counter(500);
    EXPECT_FALSE(counter.setTarget(200));
    EXPECT_EQ(counter.shown(), 200);
    EXPECT_FALSE(counter.setTarget(200));
    EXPECT_EQ(counter.shown(), 200);
    counter.setNumber(9000);
    EXPECT_EQ(counter.shown(), 9000);
    EXPECT_EQ(counter.target(), 9000);
}

TEST(NumberCounter, OneChainOfStepsAtATime)
{
    NumberCounter counter(0);
    EXPECT_TRUE(counter.setTarget(50));
    // A new target while a step is due joins the running count-up instead of starting a second one.
    EXPECT_FALSE(counter.setTarget(80));
    while (counter.step()) {
    }
    EXPECT_EQ(counter.shown(), 80);
}

TEST(NumberCounter, AStepDueAfterTheTargetDroppedDoesNotOvershoot)
{
    NumberCounter counter(0);
    ASSERT_TRUE(counter.setTarget(100));
    EXPECT_FALSE(counter.setTarget(0));
    EXPECT_FALSE(counter.step());
    EXPECT_EQ(counter.shown(), 0);
    // The chain has ended, so the next count-up asks for a step again.
    EXPECT_TRUE(counter.setTarget(5));
}

TEST(NumberCounter, WideGapsDoNotOverflow)
{
    NumberCounter counter(INT_MIN);
    ASSERT_TRUE(counter.setTarget(INT_MAX));
    EXPECT_TRUE(counter.step());
    EXPECT_EQ(counter.shown(), INT_MIN + 321);
}

TEST(NumberCounter, TextWithAndWithoutGrouping)
{
    EXPECT_EQ(NumberCounter::toString(1234567, false), "1234567");
    EXPECT_EQ(NumberCounter::toString(1234567, true), "1,234,567");
    EXPECT_EQ(NumberCounter::toString(0, true), "0");
}

} // namespace
