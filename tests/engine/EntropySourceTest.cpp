/*
 * Checks two sources of 32-bit numbers: the one reading a device must vary and log an unreadable
 * device, and the scripted one must return its queue first, then count up from its starting value.
 */
#include "engine/core/UrandomEntropySource.h"
#include "engine/testing/FakeEntropySource.h"

#include "TestLogCapture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(UrandomEntropySource, ReadsTheDeviceAndSurvivesItsAbsence)
{
    engine::UrandomEntropySource entropy;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 8; ++i) {
        seen.insert(entropy.read32());
    }
    EXPECT_GT(seen.size(), 1u);

    enginetest::TestLogCapture log;
    engine::UrandomEntropySource missing("/nonexistent/urandom");
    missing.read32();
    missing.read32();
    // Two failed reads give one line, so the warning is not repeated for each read.
    EXPECT_EQ(log.count("cannot read /nonexistent/urandom"), 1) << log.joined();
}

TEST(FakeEntropySource, GivesQueuedValuesThenCounts)
{
    engine::FakeEntropySource entropy(100);
    entropy.push({ 2147483647u, 0 });
    EXPECT_EQ(entropy.read32(), 2147483647u);
    EXPECT_EQ(entropy.read32(), 0u);
    EXPECT_EQ(entropy.read32(), 100u);
    EXPECT_EQ(entropy.read32(), 101u);
    EXPECT_EQ(entropy.readCount(), 4);
}

} // namespace
