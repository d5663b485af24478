#include "RoundFlowSupport.h"

#include "bingo/CardSelectScene.h"
#include "bingo/GameScene.h"
#include "engine/render/SheetCache.h"
#include "engine/testing/FakeEntropySource.h"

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

    // A round of `cards` cards against `players` opponents, built straight away (no card selection).
    GameScene* startRound(int cards, int players, int percent)
    {
        GameConfig& config = UserData::getInstance()->config;
        config.playerCount = players;
        config.percent = percent;
        config.itemA = config.itemP = { 1, 1, 1, 1, 1, 1 };
        harness->driver.runScene(GameScene::scene(0, cards));
        return runningRound();
    }

    std::vector<int> tallies() const
    {
        std::vector<int> all;
        for (int t = 1; t <= 13; ++t) {
            all.push_back(UserData::getInstance()->getRewardData(static_cast<RewardDataType>(t)));
        }
        return all;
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

// Once the round is over nothing on it takes input: not while the summary (which lets touches
// through) is up, nor under the rewards popup, which swallows them. Nothing is booked after the end,
// and the round sends its one report.
TEST_F(RoundFlowThroughTheRound, AfterTheEndTheRoundTakesNoInputAndSendsOneReport)
{
    UserData::getInstance()->playerData.itemSingle = 2;
    GameScene* round = startRound(2, 0, 0);
    ASSERT_NE(round, nullptr);
    harness->driver.advance(3.4 + 5 * 30);
    round->getCards()[0]->callBingo(); // the player's bingo: the summary comes first
    round->finishGame();
    harness->driver.advance(3.5); // the banner has handed over and gone
    ASSERT_NE(harness->driver.find("summary"), nullptr);

    const std::vector<int> before = tallies();
    const int chips = UserData::getInstance()->playerData.chips;
    // The summary lets every touch through but those on its own button: the taps aim beside it.
    const engine::Node* summaryButton = harness->driver.find("Continue");
    ASSERT_NE(summaryButton, nullptr);
    const auto besideTheSummary = [summaryButton](const engine::Node& node) {
        const engine::Size size = summaryButton->getContentSize();
        const engine::Vec2 low = summaryButton->localToWorld(engine::Vec2(0, 0));
        const engine::Vec2 high = summaryButton->localToWorld(engine::Vec2(size.width, size.height));
        const engine::Vec2 centre = node.localToWorld(
            engine::Vec2(node.getContentSize().width / 2, node.getContentSize().height / 2));
        return centre.x < low.x || centre.x > high.x || centre.y < low.y || centre.y > high.y;
    };
    CardObject& other = *round->getCards()[1];
    ASSERT_TRUE(besideTheSummary(*other.getBingoButton()));
    ASSERT_TRUE(besideTheSummary(*other.getChangeButton()));
    CellObject* called = nullptr;
    for (const auto& cell : other.getCells()) {
        if (cell->getStatus() == CellStatusType::Undaubed && round->isNumberCalled(cell->getNumber())
            && besideTheSummary(*cell)) {
            called = cell.get();
            break;
        }
    }
    ASSERT_NE(called, nullptr);
    harness->driver.tap(called);
    harness->driver.tap(other.getBingoButton());
    harness->driver.tap(other.getChangeButton());
    for (const char* button : { "power", "shop", "lobby" }) {
        harness->driver.tap(button);
    }
    harness->driver.advance(0.5);
    EXPECT_EQ(called->getStatus(), CellStatusType::Undaubed);
    EXPECT_FALSE(other.isFrozen());
    EXPECT_FALSE(other.hasBingo());
    EXPECT_EQ(tallies(), before);
    EXPECT_EQ(UserData::getInstance()->playerData.chips, chips);
    EXPECT_TRUE(shopTabs.empty());
    EXPECT_EQ(harness->driver.find("popup"), nullptr) << "no \"Return to Lobby?\"";

    ASSERT_TRUE(harness->driver.tap("Continue"));
    harness->driver.advance(1);
    ASSERT_NE(harness->driver.find("rewards"), nullptr);
    // The panel switch still works on the round, but not through the popup.
    harness->driver.tap("panel");
    harness->driver.tap(called);
    harness->driver.tap("lobby");
    harness->driver.advance(0.7);
    EXPECT_FALSE(round->showsNumbers());
    EXPECT_EQ(called->getStatus(), CellStatusType::Undaubed);
    EXPECT_EQ(harness->driver.find("popup"), nullptr);
    ASSERT_TRUE(harness->driver.tap("Open All"));
    harness->driver.advance(3);
    ASSERT_TRUE(harness->driver.tap("Continue"));
    harness->driver.tap("Continue");
    harness->driver.advance(0.5);
    EXPECT_EQ(harness->transport->waiting().size(), 1u);
    EXPECT_EQ(harness->transport->sent().size(), 1u);
}

// "Return to Lobby?" confirmed while an opponent's bingo is still on its way ends the round for good:
// the late report brings no banner, no rewards and no round report after the exit report.
TEST_F(RoundFlowThroughTheRound, LeavingWhileAnOpponentsBingoIsOnItsWayEndsTheRoundForGood)
{
    GameScene* round = startRound(1, 12, 100);
    ASSERT_NE(round, nullptr);
    harness->driver.advance(3.4);
    while (round->rules()->bingosLeft() > 1) {
        round->autoBotCallBack();
    }
    // Run until an opponent has found a bingo whose report waits out its delay: the last bingo.
    while (round->waitingOpponentReports() == 0 && harness->driver.time() < 400) {
        harness->driver.advanceFrames(1);
    }
    ASSERT_TRUE(harness->driver.tap("lobby"));
    harness->driver.advance(0.4);
    ASSERT_EQ(round->rules()->bingosLeft(), 1);
    ASSERT_GT(round->waitingOpponentReports(), 0);
    ASSERT_TRUE(harness->driver.tap("popup/panel/yes"));
    harness->driver.advance(6); // every report's wait has run out
    EXPECT_EQ(round->rules()->bingosLeft(), 1);
    EXPECT_EQ(harness->driver.find("roundOver"), nullptr);
    harness->driver.advance(4);
    EXPECT_EQ(harness->driver.find("rewards"), nullptr);
    EXPECT_EQ(harness->driver.find("summary"), nullptr);
    ASSERT_EQ(harness->transport->sent().size(), 1u);
    EXPECT_EQ(roundflow::sentFields(harness->transport->sent().front().url).substr(0, 9), "7::0::0::");
    harness->transport->reply("finishGame", 200, roundflow::reply(7));
    harness->driver.advance(2);
    EXPECT_EQ(harness->transport->sent().size(), 1u);
    EXPECT_EQ(runningScene(), "lobby");
}

} // namespace
