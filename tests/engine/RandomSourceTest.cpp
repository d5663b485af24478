/*
 * Checks that a fake source hands out its queued numbers before its seeded ones, and that two
 * system sources differ over four draws.
 */
#include "engine/core/SystemRandomSource.h"
#include "engine/testing/FakeRandomSource.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::uint32_t> draw(engine::RandomSource& source, int count)
{
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(source.next());
    }
    return values;
}

TEST(FakeRandomSource, QueuedNumbersComeFirstThenTheSeedDecides)
{
    engine::FakeRandomSource a(42);
    engine::FakeRandomSource b(42);
    a.push({ 19, 0xffffffffu });
    EXPECT_EQ(a.next(), 19u);
    EXPECT_EQ(a.next(), 0xffffffffu);
    // Only a had a queue, so equal draws here show that queued numbers use up none of the seeded
    // sequence.
    EXPECT_EQ(draw(a, 8), draw(b, 8));
    a.seed(7);
    b.seed(8);
    EXPECT_NE(draw(a, 4), draw(b, 4));
}

TEST(SystemRandomSource, TwoSourcesDoNotRepeatEachOther)
{
    engine::SystemRandomSource a;
    engine::SystemRandomSource b;
    EXPECT_NE(draw(a, 4), draw(b, 4));
}

} // namespace
