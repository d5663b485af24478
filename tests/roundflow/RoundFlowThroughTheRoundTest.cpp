#include "RoundFlowSupport.h"

#include "bingo/CardSelectScene.h"
#include "bingo/GameScene.h"
#include "engine/FakeEntropySource.h"
#include "engine/SheetCache.h"

namespace {

using roundflow::RoundFlowTest;

// Card selection, the real round, its result screens and the report, with the server scripted.
class RoundFlowThroughTheRound : public RoundFlowTest {
protected:
    void SetUp() override
    {
        RoundFlowTest::SetUp();
        // The real round, with its real result screens.
        ScreenRegistry::scenes().round = [](int theme, int cards) {
            return GameScene::scene(theme, cards);
        };
        harness->services().setEntropy(std::make_unique<engine::FakeEntropySource>(77));
        engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    }

    GameScene* runningRound() const
    {
        engine::Scene* scene = harness->driver.scene();
        return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
    }
};

TEST_F(RoundFlowThroughTheRound, PurchaseRoundRewardsReportAndTheNextCardSelection)
{
    harness->random->push({ 0, 3 }); // background, then a 10 s countdown
    harness->driver.runScene(CardSelectScene::scene(0));
    harness->driver.advance(1.5);
    ASSERT_TRUE(harness->driver.tap("card2"));
    ASSERT_TRUE(harness->transport->reply("getGameInfo", 200,
        roundflow::reply(7,
            R"(,"config_packet":{"player_count":6,"percent":30,"item_cool":10,"round":555,)"
            R"("xp_min":5,"xp_max":5,"chip_min":1,"chip_max":1,"coin_min":9,"coin_max":9,)"
            R"("item_p":[1,1,1,1,1,1],"item_a":[1,1,1,1,1,1]})")));
    harness->driver.advance(11);
    GameScene* round = runningRound();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getCards().size(), 2u);

    // The round ends (as when no bingo is left); without a bingo the rewards come straight after the banner.
    harness->driver.advance(1);
    round->finishGame();
    harness->driver.advance(3);
    EXPECT_EQ(harness->driver.find("summary"), nullptr);
    ASSERT_NE(harness->driver.find("rewards"), nullptr);
    harness->driver.advance(1);
    const int keysBefore = UserData::getInstance()->playerData.keys;
    ASSERT_GE(keysBefore, 1);
    ASSERT_TRUE(harness->driver.tap("Open All"));
    harness->driver.advance(3);
    ASSERT_TRUE(harness->driver.tap("Continue"));

    // The report carries the round's tallies: one chest opened, the two cards' price, round 555.
    ASSERT_EQ(harness->transport->waiting().size(), 1u);
    const std::string fields = roundflow::sentFields(harness->transport->waiting().front().url);
    EXPECT_NE(harness->transport->waiting().front().url.find("/user_new/finishGame?finishInfo="),
        std::string::npos);
    EXPECT_EQ(fields.substr(0, 3), "7::");
    EXPECT_EQ(fields.substr(fields.size() - 9), "::-2::555");
    harness->transport->reply("finishGame", 200, roundflow::reply(7));
    harness->driver.advanceFrames(2);
    EXPECT_EQ(harness->store().getInt("playcount"), 1);
    engine::Scene* next = harness->driver.scene();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->childWithTag(CardSelectScene::kTag), nullptr);
}

} // namespace
