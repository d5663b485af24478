/*
 * Plays bingo rounds through the headless game against a live reference server and checks that a
 * round report changes the account exactly once. Each test logs in as a guest, buys cards,
 * snapshots balances straight from the server's database, lets a report go out or be kept, then
 * compares the rows again. Order matters: balances must be read before the report leaves, and
 * settle() must run before the database is queried, because replies arrive over real HTTP while
 * the game runs on virtual time.
 */
#include "RoundFlowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

using RoundFlowE2e = RoundFlowFixture;

TEST_F(RoundFlowE2e, AWholeRoundByTappingIsReportedAndTheServerKeepsItsTallies)
{
    const int userId = logIn("device-roundflow");
    ASSERT_GE(userId, 1);
    EXPECT_EQ(UserData::getInstance()->playerData.userId, userId);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM devices WHERE device_id = 'device-roundflow'"), 1);

    playRoundUpToTheReport();
    // An ASSERT inside the helper returns only from the helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t coinsBefore = account("coins", userId);
    const std::int64_t keysBefore = account("keys", userId);
    const std::int64_t chipsBefore = account("chips", userId);
    // The tallies are captured as the request leaves; the result is empty if no tap on the
    // Continue buttons sent one, so it is checked before being dereferenced.
    const std::optional<Tallies> sent = sendReport();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->cost, -4);
    settle();

    const UserData& profile = *UserData::getInstance();
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 1);
    // A clamped report still counts as a report, so the row count alone would not show that the
    // tallies were accepted in full.
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped'"), 0);
    EXPECT_EQ(account("coins", userId), coinsBefore + sent->coins);
    // Key changes can be negative and the balance stops at zero: 2 keys with a change of -3 must
    // leave 0, not -1.
    EXPECT_EQ(account("keys", userId), std::max<std::int64_t>(keysBefore + sent->keys, 0));
    // The price of the cards is settled by the report, not at purchase: from 100 chips, 10 won and
    // a cost of -4 give 106.
    EXPECT_EQ(account("chips", userId), chipsBefore + sent->chips + sent->cost);
    EXPECT_EQ(profile.playerData.coins, account("coins", userId));
    EXPECT_EQ(profile.playerData.chips, account("chips", userId));
    EXPECT_EQ(harness.store().getInt("playcount"), 1);
    engine::Scene* next = harness.driver.scene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->childWithTag(CardSelectScene::kTag), nullptr) << "back to card selection";
}

TEST_F(RoundFlowE2e, LeavingARunningRoundReportsOnlyTheChipsPaid)
{
    const int userId = logIn("device-leaves");
    ASSERT_GE(userId, 1);
    int lobbies = 0;
    // Replaces the lobby with a counter that builds no scene, so the test can tell that leaving
    // asked for the lobby exactly once.
    ScreenRegistry::scenes().lobby = [&lobbies] {
        ++lobbies;
        return engine::RefPtr<engine::Scene>();
    };
    GameScene* round = buyFourCardsAndStart();
    ASSERT_NE(round, nullptr);
    // Gains made on the way are given up by leaving.
    for (int step = 0; step < 20 && round->isRoundRunning(); ++step) {
        playSomeCalls(*round);
    }
    // The loop also ends when the round does, and a finished round could no longer be left midway.
    ASSERT_TRUE(round->isRoundRunning());
    const std::vector<std::string> gains { "coins", "keys", "exp", "level", "item_coins", "item_chips",
        "item_single", "item_double", "item_instant", "item_chest" };
    std::map<std::string, std::int64_t> gainsBefore;
    for (const std::string& column : gains) {
        gainsBefore[column] = account(column, userId);
    }
    const std::int64_t chipsBefore = account("chips", userId);
    const UserData& profile = *UserData::getInstance();
    // Chips won (CHIP) are left out on purpose. With a cost of -4 and card changes of -1, paid is
    // -5 and 100 chips must become 95. The sum is taken before leaving, while the round's tallies
    // are still in the profile.
    const int paid
        = profile.getRewardData(RewardDataType::CHIP_CHANGED) + profile.getRewardData(RewardDataType::COST);
    EXPECT_EQ(profile.getRewardData(RewardDataType::COST), -4);

    ASSERT_TRUE(harness.driver.tap("lobby"));
    harness.driver.advance(0.5);
    ASSERT_NE(harness.driver.find("popup/panel/yes"), nullptr) << "Return to Lobby? is asked first";
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    settle();

    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 1);
    EXPECT_EQ(account("chips", userId), chipsBefore + paid);
    for (const std::string& column : gains) {
        EXPECT_EQ(account(column, userId), gainsBefore[column]) << column << " is not reported";
    }
}

TEST_F(RoundFlowE2e, AReportTheServerMissedIsKeptAndPaysOnceAfterTheNextLogin)
{
    const int userId = logIn("device-offline");
    ASSERT_GE(userId, 1);
    std::vector<bool> loadings;
    engine::RefPtr<Common> loadingScreen;
    // Stands in for the real loading scene: it records the autoLogin flag and holds on to a Common
    // node, which sendThen needs further down.
    ScreenRegistry::scenes().loading = [&](bool autoLogin) {
        loadings.push_back(autoLogin);
        auto scene = engine::Scene::create();
        loadingScreen = Common::create();
        scene->addChild(loadingScreen);
        return scene;
    };
    playRoundUpToTheReport();
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t coinsBefore = account("coins", userId);
    const std::int64_t chipsBefore = account("chips", userId);

    // Stopped after the balances are read, since account() queries the running server, and before
    // Continue is tapped, so the report finds nobody listening.
    stopServer();
    const std::optional<Tallies> sent = sendReport();
    ASSERT_TRUE(sent);
    settle();
    EXPECT_FALSE(PendingRoundReport::kept(harness.store()).empty()) << "kept before the alert";
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    harness.driver.advance(0.5);
    // Exactly one restart, with automatic login.
    EXPECT_EQ(loadings, std::vector<bool> { true });
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_FALSE(PendingRoundReport::kept(harness.store()).empty());

    // Same database on a new port, so the account survives. The server requires sessions, hence
    // the fresh login before the kept report is sent.
    startServer();
    ASSERT_EQ(logIn("device-offline"), userId);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 0) << "the report never reached it";
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        bool next = false;
        PendingRoundReport::sendThen(*loadingScreen, [&next] { next = true; });
        // The first pass has a kept report to send, so one request is pending; the second finds
        // none and must still reach its callback without any request.
        EXPECT_EQ(harness.services().httpClient().pendingCount(), again == 0 ? 1u : 0u);
        settle();
        EXPECT_TRUE(next);
        EXPECT_TRUE(PendingRoundReport::kept(harness.store()).empty());
        EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 1);
        EXPECT_EQ(account("coins", userId), coinsBefore + sent->coins) << "paid once";
        EXPECT_EQ(account("chips", userId), chipsBefore + sent->chips + sent->cost);
    }
}

TEST_F(RoundFlowE2e, AReportWhoseReplyWasLostIsSentBeforeTheNextPurchaseAndPaysOnce)
{
    const int userId = logIn("device-kept");
    ASSERT_GE(userId, 1);
    UserData& profile = *UserData::getInstance();

    // A bought round whose report went out and whose reply never came: the report is kept.
    harness.driver.runScene(CardSelectScene::scene(0));
    harness.driver.advance(1.5);
    ASSERT_TRUE(harness.driver.tap("card1"));
    settle();
    profile.initRewardData();
    profile.setRewardChange(RewardDataType::COIN, 30);
    profile.setRewardChange(RewardDataType::COST, -1);
    // The payload is built while the profile holds these tallies; the reset below would otherwise
    // empty it. Keeping the string also lets the loop replay the identical report.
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
        // On the second pass the same payload has been sent twice, yet the gain stays 30 rather
        // than 60.
        EXPECT_EQ(account("coins", userId), coinsBefore + 30) << "paid once";
        // The same report kept once more (a second lost reply) is refused as settled and dropped.
        PendingRoundReport::keep(harness.store(), payload);
    }
}

} // namespace
