#include "../bingo/RoundScreen.h"

#include "app/Common.h"
#include "app/LoginRequest.h"
#include "app/ReplyCheck.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "bingo/CardSelectScene.h"
#include "bingo/PendingRoundReport.h"
#include "bingo/RoundResult.h"
#include "engine/net/HttpClient.h"
#include "meta/LevelupLayer.h"
#include "profile/UserData.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The headless game on the virtual clock with the real HTTP client (libcurl, trusting the test CA)
// against the reference server on loopback.
class RoundFlowE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(databaseFolder.path.empty());
        newHttpClient();
        startServer();
        ScreenRegistry::reset();
    }

    void TearDown() override
    {
        harness.services().httpClient().shutDown();
        ScreenRegistry::reset();
        ServerUrl::reset();
    }

    // A fresh HTTP client for the game: the one before goes with its open connections.
    void newHttpClient()
    {
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(3s);
        client->setTimeout(10s);
        harness.services().setHttpClient(std::move(client));
    }

    // Starts the server (again) on the test's database and points the game at its new port.
    void startServer()
    {
        const std::string database = databaseFolder.database.location();
        server.emplace([&database](ServerConfig& config) {
            config.databasePath = database;
            config.requireSessions = true; // the game keeps its login's session cookie
        });
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server->clientPort()) + "/Pellamor");
    }

    // Stops the server; its database stays for the next start. The game's client lets its kept-alive
    // connections go first, so the server's workers need not wait for them to time out.
    void stopServer()
    {
        harness.services().httpClient().shutDown();
        newHttpClient();
        server.reset();
    }

    // A guest login from deviceId by the game's own login request; the profile takes the reply.
    // The player's id, or 0 when the reply was not usable.
    int logIn(const std::string& deviceId)
    {
        const LoginRequest::Device device { deviceId, "Pixel 7", "14", "en", ServerRequest::kPackageId, "",
            "sdk=34 abi=arm64", "" };
        engine::RefPtr<engine::HttpRequest> request = LoginRequest::create(device);
        int userId = 0;
        request->setCallback([&userId](engine::HttpClient*, engine::HttpResponse* response) {
            ReplyCheck::Result result = ReplyCheck::check(response, true, true);
            if (result) {
                UserData::getInstance()->refreshWithResponsePacket(*result.packet);
                userId = result.packet->playerData.userId;
            }
        });
        harness.services().httpClient().send(request);
        settle();
        return userId;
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
        return server->scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    GameScene* runningRound() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
    }

    // Buys four cards on the card selection and waits for the round's first call; null on failure.
    GameScene* buyFourCardsAndStart()
    {
        harness.driver.runScene(CardSelectScene::scene(0));
        harness.driver.advance(1.5);
        EXPECT_TRUE(harness.driver.tap("card4"));
        settle();
        harness.driver.advance(17.4);
        GameScene* round = runningRound();
        EXPECT_NE(round, nullptr);
        if (round) {
            EXPECT_EQ(round->getCards().size(), 4u);
        }
        return round;
    }

    // Buys four cards and plays the round to its end by tapping, through the summary, the rewards and
    // a collection found, up to the screen whose Continue sends the report.
    void playRoundUpToTheReport()
    {
        GameScene* round = buyFourCardsAndStart();
        ASSERT_NE(round, nullptr);
        for (int step = 0; step < 2000 && round->isRoundRunning(); ++step) {
            playSomeCalls(*round);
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
    }

    // Marks the shown cards on both pages for a few calls.
    void playSomeCalls(GameScene& round)
    {
        for (int page = 0; page < 2; ++page) {
            roundtest::playShownCards(harness, round);
            harness.driver.tap(round.getPageButton());
            harness.driver.advance(0.35);
        }
    }

    // The tallies a round report carries.
    struct Tallies {
        int coins = 0;
        int keys = 0;
        int chips = 0; // won plus card changes
        int cost = 0;
    };

    // Taps Continue (and the level-up and unlock panels that may come first) until the report leaves;
    // its tallies are read that moment, since its reply may come in any later frame.
    std::optional<Tallies> sendReport()
    {
        const UserData& profile = *UserData::getInstance();
        std::optional<Tallies> sent;
        auto tapAndCapture = [&](engine::Node* node) {
            const bool tapped = harness.driver.tap(node);
            if (!sent && harness.services().httpClient().pendingCount() > 0) {
                sent = Tallies { profile.getRewardData(RewardDataType::COIN),
                    profile.getRewardData(RewardDataType::KEYS),
                    profile.getRewardData(RewardDataType::CHIP)
                        + profile.getRewardData(RewardDataType::CHIP_CHANGED),
                    profile.getRewardData(RewardDataType::COST) };
            }
            return tapped;
        };
        EXPECT_TRUE(tapAndCapture(harness.driver.find("Continue")));
        if (!sent) {
            harness.driver.advance(1);
            auto* levelup = dynamic_cast<LevelupLayer*>(harness.driver.find("levelup"));
            EXPECT_NE(levelup, nullptr);
            if (levelup) {
                EXPECT_TRUE(tapAndCapture(levelup->contentNode->childNamed("panel")->childNamed("Continue")));
            }
        }
        if (!sent) {
            harness.driver.advance(0.6);
            engine::Node* unlock = harness.driver.find("unlock");
            EXPECT_NE(unlock, nullptr);
            if (unlock) {
                EXPECT_TRUE(tapAndCapture(unlock->childNamed("panel")->childNamed("Continue")));
            }
        }
        return sent;
    }

    // The server's database (in a folder of its own on SQLite), outliving every start of the server
    // in a test.
    struct DatabaseFolder {
        static std::string make()
        {
            char pattern[] = "/tmp/pellamor-roundflow-e2e-XXXXXX";
            return mkdtemp(pattern) ? pattern : "";
        }
        ~DatabaseFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path = make();
        TestDatabase database { path + "/pellamor.db" };
    };

    DatabaseFolder databaseFolder;
    std::optional<ServerHarness> server;
    roundtest::RoundHarness harness { 11 };
};

TEST_F(RoundFlowE2e, AWholeRoundByTappingIsReportedAndTheServerKeepsItsTallies)
{
    const int userId = logIn("device-roundflow");
    ASSERT_GE(userId, 1);
    EXPECT_EQ(UserData::getInstance()->playerData.userId, userId);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM devices WHERE device_id = 'device-roundflow'"), 1);

    playRoundUpToTheReport();
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t coinsBefore = account("coins", userId);
    const std::int64_t keysBefore = account("keys", userId);
    const std::int64_t chipsBefore = account("chips", userId);
    const std::optional<Tallies> sent = sendReport();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->cost, -4);
    settle();

    const UserData& profile = *UserData::getInstance();
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 1);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped'"), 0);
    EXPECT_EQ(account("coins", userId), coinsBefore + sent->coins);
    EXPECT_EQ(account("keys", userId), std::max<std::int64_t>(keysBefore + sent->keys, 0));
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
    ASSERT_TRUE(round->isRoundRunning());
    const std::vector<std::string> gains { "coins", "keys", "exp", "level", "item_coins", "item_chips",
        "item_single", "item_double", "item_instant", "item_chest" };
    std::map<std::string, std::int64_t> gainsBefore;
    for (const std::string& column : gains) {
        gainsBefore[column] = account(column, userId);
    }
    const std::int64_t chipsBefore = account("chips", userId);
    const UserData& profile = *UserData::getInstance();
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

    stopServer();
    const std::optional<Tallies> sent = sendReport();
    ASSERT_TRUE(sent);
    settle();
    EXPECT_FALSE(PendingRoundReport::kept(harness.store()).empty()) << "kept before the alert";
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    harness.driver.advance(0.5);
    EXPECT_EQ(loadings, std::vector<bool> { true });
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_FALSE(PendingRoundReport::kept(harness.store()).empty());

    startServer();
    ASSERT_EQ(logIn("device-offline"), userId);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 0) << "the report never reached it";
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        bool next = false;
        PendingRoundReport::sendThen(*loadingScreen, [&next] { next = true; });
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
