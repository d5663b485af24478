#include "../bingo_round/RoundScreen.h"

#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "bingo/CardSelectScene.h"
#include "bingo/PendingRoundReport.h"
#include "bingo/RoundFlowLinks.h"
#include "bingo/RoundResult.h"
#include "engine/HttpClient.h"
#include "meta/LevelupLayer.h"
#include "meta/ScreenHandOver.h"
#include "protocol/UserData.h"
#include "tests/server/ServerHarness.h"
#include "tests/server/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The headless game on the virtual clock with the real HTTP client (libcurl, trusting the test CA)
// against the reference server on loopback.
class RoundFlowE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(3s);
        client->setTimeout(10s);
        harness.services().setHttpClient(std::move(client));
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server.clientPort()) + "/Pellamor");
        ScreenHandOver::reset();
        RoundFlowLinks::install();
    }

    void TearDown() override
    {
        harness.services().httpClient().shutDown();
        GameScene::setLinks({});
        ScreenHandOver::reset();
        ServerUrl::reset();
    }

    // Runs frames until every request has its reply (at most 10 s of real time).
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            harness.driver.advanceFrames(1);
            if (harness.services().httpClient().pendingCount() == 0) {
                harness.driver.advanceFrames(1);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    std::int64_t account(const std::string& column, int userId) const
    {
        return server.scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    GameScene* runningRound() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
    }

    ServerHarness server;
    roundtest::RoundHarness harness { 11 };
};

TEST_F(RoundFlowE2e, AWholeRoundByTappingIsReportedAndTheServerKeepsItsTallies)
{
    auto login = server.login("device-roundflow");
    ASSERT_TRUE(login);
    const int userId = login->playerData.userId;
    ASSERT_GE(userId, 1);
    UserData::getInstance()->refreshWithResponsePacket(*login);

    harness.driver.runScene(CardSelectScene::scene(0));
    harness.driver.advance(1.5);
    ASSERT_TRUE(harness.driver.tap("card4"));
    settle();
    harness.driver.advance(17);
    GameScene* round = runningRound();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->getCards().size(), 4u);

    harness.driver.advance(0.4);
    for (int step = 0; step < 2000 && round->isRoundRunning(); ++step) {
        roundtest::playShownCards(harness, *round);
        harness.driver.tap(round->getPageButton());
        harness.driver.advance(0.35);
        roundtest::playShownCards(harness, *round);
        harness.driver.tap(round->getPageButton());
        harness.driver.advance(0.35);
    }
    ASSERT_FALSE(round->isRoundRunning());
    harness.driver.advance(2.6);
    if (round->getBingoCount() > 0) {
        harness.driver.advance(1);
        ASSERT_TRUE(harness.driver.tap("summary/panel/Continue"));
    }
    harness.driver.advance(1.5);
    ASSERT_TRUE(harness.driver.tap("Open All"));
    harness.driver.advance(0.5);
    if (harness.driver.find("needKeys")) {
        ASSERT_TRUE(harness.driver.tap("Skip"));
    }
    harness.driver.advance(4);
    if (harness.driver.find("collection")) {
        settle();
        harness.driver.advance(3);
        ASSERT_TRUE(harness.driver.tap("collection/1/picture/close") || harness.driver.tap("close"));
        harness.driver.advance(0.5);
    }
    const std::int64_t coinsBefore = account("coins", userId);
    const std::int64_t keysBefore = account("keys", userId);
    const std::int64_t chipsBefore = account("chips", userId);
    // The tallies the report carries, read the moment it leaves (its reply may come in any frame).
    UserData& profile = *UserData::getInstance();
    int coins = 0, keys = 0, chips = 0, cost = 0;
    bool sent = false;
    auto tapAndCapture = [&](engine::Node* node) {
        const bool tapped = harness.driver.tap(node);
        if (!sent && harness.services().httpClient().pendingCount() > 0) {
            sent = true;
            coins = profile.getRewardData(RewardDataType::COIN);
            keys = profile.getRewardData(RewardDataType::KEYS);
            chips = profile.getRewardData(RewardDataType::CHIP)
                + profile.getRewardData(RewardDataType::CHIP_CHANGED);
            cost = profile.getRewardData(RewardDataType::COST);
        }
        return tapped;
    };
    ASSERT_TRUE(tapAndCapture(harness.driver.find("Continue")));
    if (!sent) {
        harness.driver.advance(1);
        auto* levelup = dynamic_cast<LevelupLayer*>(harness.driver.find("levelup"));
        ASSERT_NE(levelup, nullptr);
        ASSERT_TRUE(tapAndCapture(levelup->contentNode->childNamed("panel")->childNamed("Continue")));
    }
    if (!sent) {
        harness.driver.advance(0.6);
        engine::Node* unlock = harness.driver.find("unlock");
        ASSERT_NE(unlock, nullptr);
        ASSERT_TRUE(tapAndCapture(unlock->childNamed("panel")->childNamed("Continue")));
    }
    ASSERT_TRUE(sent);
    EXPECT_EQ(cost, -4);
    settle();

    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM reports"), 1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped'"), 0);
    EXPECT_EQ(account("coins", userId), coinsBefore + coins);
    EXPECT_EQ(account("keys", userId), std::max<std::int64_t>(keysBefore + keys, 0));
    EXPECT_EQ(account("chips", userId), chipsBefore + chips + cost);
    EXPECT_EQ(profile.playerData.coins, account("coins", userId));
    EXPECT_EQ(profile.playerData.chips, account("chips", userId));
    EXPECT_EQ(harness.store().getInt("playcount"), 1);
    engine::Scene* next = harness.driver.scene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->childWithTag(CardSelectScene::kTag), nullptr) << "back to card selection";
}

TEST_F(RoundFlowE2e, AReportWhoseReplyWasLostIsSentBeforeTheNextPurchaseAndPaysOnce)
{
    auto login = server.login("device-kept");
    ASSERT_TRUE(login);
    const int userId = login->playerData.userId;
    UserData& profile = *UserData::getInstance();
    profile.refreshWithResponsePacket(*login);

    // A bought round whose report went out and whose reply never came: the report is kept.
    harness.driver.runScene(CardSelectScene::scene(0));
    harness.driver.advance(1.5);
    ASSERT_TRUE(harness.driver.tap("card1"));
    settle();
    profile.initRewardData();
    profile.setRewardChange(RewardDataType::COIN, 30);
    profile.setRewardChange(RewardDataType::COST, -1);
    const std::string payload = ServerRequest::payload(RoundResult::reportFields(profile));
    PendingRoundReport::keep(harness.store(), payload);
    profile.initRewardData();
    const std::int64_t coinsBefore = account("coins", userId);

    // The next card selection sends it before the purchase; the server settles it; it is dropped.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        harness.driver.runScene(CardSelectScene::scene(0));
        harness.driver.advance(1.5);
        ASSERT_TRUE(harness.driver.tap("card1"));
        settle();
        EXPECT_TRUE(PendingRoundReport::kept(harness.store()).empty());
        EXPECT_EQ(account("coins", userId), coinsBefore + 30) << "paid once";
        // The same report kept once more (a second lost reply) is refused as settled and dropped.
        PendingRoundReport::keep(harness.store(), payload);
    }
}

} // namespace
