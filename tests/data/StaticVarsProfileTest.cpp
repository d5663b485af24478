/*
 * Checks the reward amounts of StaticVars, which depend on the hotel, on the configuration held by
 * the UserData singleton and on the harness's random service. A test first feeds a configuration
 * through a response packet, or leaves it out to get the built-in amounts. It then either samples
 * a function many times to find its range or queues exact random numbers and compares single
 * results.
 */
#include "../app/ScreenTestSupport.h"

#include "data/StaticVars.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// The reward amounts as the game asks for them: the profile's configuration and the Director's
// random service (a seeded fake here).
class StaticVarsProfileTest : public ::testing::Test {
protected:
    // The profile outlives a single test, so it is reset on both sides to keep one test's
    // configuration out of the next.
    void SetUp() override { UserData::resetInstance(); }
    void TearDown() override { UserData::resetInstance(); }

    // Takes over a configuration section the way a reply hands it to the profile.
    void receiveConfig(const std::string& members)
    {
        // The members follow a comma and are closed by the two braces, so they must be a non-empty
        // list of JSON pairs without a trailing comma.
        const std::string body
            = R"({"result_packet":{"status":0},"config_packet":{"player_count":20,)" + members + "}}";
        auto packet = ResponsePacket::create(body);
        ASSERT_NE(packet, nullptr);
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }

    screentest::ScreenHarness harness;
};

using ProfileForm = int (*)(int);

// One function at one hotel, with the lowest and highest amount it may return, both inclusive.
struct Bounds {
    const char* name;
    ProfileForm function;
    int hotel;
    int lowest;
    int highest;
};

// Draws each amount many times: every draw lies within the bounds and both ends come up.
void expectBounds(const std::vector<Bounds>& cases)
{
    for (const Bounds& c : cases) {
        int seenLow = INT_MAX;
        int seenHigh = INT_MIN;
        // The widest range in these tables has 101 values, such as 100 to 200, so with even draws
        // 4000 tries practically can't miss an end.
        for (int draw = 0; draw < 4000; ++draw) {
            const int amount = c.function(c.hotel);
            seenLow = std::min(seenLow, amount);
            seenHigh = std::max(seenHigh, amount);
        }
        EXPECT_EQ(seenLow, c.lowest) << c.name << " hotel " << c.hotel;
        EXPECT_EQ(seenHigh, c.highest) << c.name << " hotel " << c.hotel;
    }
}

// At hotel 0 each amount is fixed, so both bounds are equal. At hotel 10 the coins vary, and an
// item is worth half a reward: 275 to 325 against 550 to 650.
TEST_F(StaticVarsProfileTest, WithoutServerPairsTheTablesApply)
{
    expectBounds({
        { "xpDaub", StaticVars::xpDaub, 0, 1, 1 },
        { "xpReward", StaticVars::xpReward, 0, 2, 2 },
        { "xpItem", StaticVars::xpItem, 0, 4, 4 },
        { "xpChest", StaticVars::xpChest, 0, 4, 4 },
        { "coinReward", StaticVars::coinReward, 0, 50, 50 },
        { "coinItem", StaticVars::coinItem, 0, 25, 25 },
        { "coinChest", StaticVars::coinChest, 0, 25, 25 },
        { "chipReward", StaticVars::chipReward, 0, 1, 1 },
        { "chipItem", StaticVars::chipItem, 0, 1, 1 },
        { "chipChest", StaticVars::chipChest, 0, 1, 1 },
        { "keyChest", StaticVars::keyChest, 0, 25, 25 },
        { "coinReward", StaticVars::coinReward, 10, 550, 650 },
        { "coinItem", StaticVars::coinItem, 10, 275, 325 },
        { "coinChest", StaticVars::coinChest, 9, 250, 300 },
        { "keyChest", StaticVars::keyChest, 9, 250, 300 },
    });
}

TEST_F(StaticVarsProfileTest, ServerPairsFromTheProfilesConfigurationShapeTheAmounts)
{
    receiveConfig(R"("xp_min":10,"xp_max":20,"chip_min":10,"chip_max":10,"coin_min":100,"coin_max":200)");
    // A reward draws from the upper half of the server's range, an item from the lower half and a
    // chest from the whole: 15 to 20, 10 to 15 and 10 to 20 for experience. A daub gives the
    // minimum.
    expectBounds({
        { "xpDaub", StaticVars::xpDaub, 3, 10, 10 },
        { "xpReward", StaticVars::xpReward, 3, 15, 20 },
        { "xpItem", StaticVars::xpItem, 3, 10, 15 },
        { "xpChest", StaticVars::xpChest, 3, 10, 20 },
        { "chipReward", StaticVars::chipReward, 3, 10, 10 },
        { "chipItem", StaticVars::chipItem, 3, 10, 10 },
        { "chipChest", StaticVars::chipChest, 3, 10, 10 },
        { "coinReward", StaticVars::coinReward, 3, 150, 200 },
        { "coinItem", StaticVars::coinItem, 3, 100, 150 },
        { "coinChest", StaticVars::coinChest, 3, 100, 200 },
        // No key pair: half the coins of a bingo.
        { "keyChest", StaticVars::keyChest, 3, 75, 100 },
    });

    // With xp_max at 0 the experience amounts are fixed instead of drawn. The key pair now sets
    // the chest's range directly.
    receiveConfig(R"("xp_min":5,"xp_max":0,"key_min":2,"key_max":4)");
    expectBounds({
        { "xpDaub", StaticVars::xpDaub, 2, 5, 5 },
        { "xpReward", StaticVars::xpReward, 2, 6, 6 },
        { "keyChest", StaticVars::keyChest, 2, 2, 4 },
    });
}

TEST_F(StaticVarsProfileTest, EveryDrawComesFromTheDirectorsRandomService)
{
    receiveConfig(R"("xp_min":10,"xp_max":20)");
    // The queued numbers are used up in call order: 0 gives xpItem its minimum of 10, and 3 gives
    // xpChest 10 + 3 = 13.
    harness.random->push({ 10, 0, 3 });
    EXPECT_EQ(StaticVars::xpReward(0), 20);
    EXPECT_EQ(StaticVars::xpItem(0), 10);
    EXPECT_EQ(StaticVars::xpChest(0), 13);
}

} // namespace
