// The shop opened from a running round: the round's own buttons, the status panel sliding in and
// back, and a purchase that keeps the round's pending tallies.

#include "../bingo/RoundScreen.h"

#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "bingo/GameScene.h"
#include "bingo/PowerItemButton.h"
#include "engine/ui/Button.h"
#include "host/NativeHelper.h"
#include "meta/ShopLayer.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShopInRoundTest : public ::testing::Test {
protected:
    // Clears what earlier tests left in the static helpers before the round starts. A failed
    // ASSERT here makes gtest skip the test body, so the tests can use round without checking it.
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        NativeHelper::reset();
        ScreenRegistry::reset();
        roundtest::RoundSetup setup;
        setup.cards = 2;
        setup.players = 0;
        round = roundtest::startRound(harness, setup);
        ASSERT_NE(round, nullptr);
    }

    // Runs before the harness member is destroyed, so the registry and the shared status panel are
    // reset while the engine objects still exist.
    void TearDown() override
    {
        ScreenRegistry::reset();
        StatusPanel::resetShared();
        NativeHelper::reset();
        ProtocolLog::setSink(nullptr);
    }

    // Null when the round has no open shop, which is how the tests see it close.
    ShopLayer* shop() const { return dynamic_cast<ShopLayer*>(round->childNamed("ShopLayer")); }

    roundtest::RoundHarness harness;
    GameScene* round = nullptr;
};

TEST_F(ShopInRoundTest, TheRoundsShopButtonBringsTheStatusPanelInAndClosingSendsItBack)
{
    ASSERT_TRUE(harness.driver.tap("shop"));
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->currentTab(), ShopTab::PowerItems);
    EXPECT_EQ(shop()->getZOrder(), Common::kPopupZOrder);
    StatusPanel* panel = StatusPanel::shared();
    EXPECT_EQ(panel->getParent(), round);
    // The slide in has ended at y 0 by now; the way back ends at y 100 within 0.35 seconds of
    // closing.
    harness.driver.advance(0.45);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(-70, 0));

    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/closeButton"));
    EXPECT_EQ(shop(), nullptr);
    harness.driver.advance(0.35);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(-70, 100));
}

TEST_F(ShopInRoundTest, NoItemOpensThePowerItemsTabAndAPurchaseKeepsTheRoundsTallies)
{
    ASSERT_EQ(harness.profile().getPowerCount(), 0);
    harness.driver.tap(round->getPowerButton());
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->currentTab(), ShopTab::PowerItems);
    harness.driver.advance(0.5);

    UserData& profile = harness.profile();
    profile.playerData.userId = 7;
    profile.playerData.coins = 700;
    profile.setRewardChange(RewardDataType::CHIP_CHANGED, -2);
    profile.setRewardChange(RewardDataType::ITEM_SINGLE, -1);
    // COST is read and not set, so the sum holds whatever the round has already booked there. With
    // COST at -4, for example, it is -6 and the chips end at 50 - 6 = 44.
    const int chipTallies
        = profile.getRewardData(RewardDataType::CHIP_CHANGED) + profile.getRewardData(RewardDataType::COST);
    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tabContent/buy1"));
    ASSERT_TRUE(harness.transport->reply("setBuyItems", 200,
        R"({"result_packet":{"status":0,"message":"buy_ok"},"user_packet":{"user_id":"7","coins":"0",)"
        R"("chips":"50","item_single":"3"}})"));
    harness.driver.advanceFrames(1);
    EXPECT_EQ(profile.playerData.chips, 50 + chipTallies);
    // The server's 3 less the one item still pending from the round; taking over the server's
    // figure alone would hand that item back.
    EXPECT_EQ(profile.playerData.itemSingle, 2);
    EXPECT_EQ(profile.playerData.coins, 0);
}

} // namespace
