// The loop a player lives in, against the reference server on loopback over HTTPS, by taps on the
// headless game from its launch: the guest login, the lobby, the daily bonus, a hotel, card selection,
// a whole round, its summary and rewards, back to the lobby; then a level-up that opens the second
// hotel and brings the lobby to it.

#include "../bingo/RoundScreen.h"

#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "app/StatusPanel.h"
#include "bingo/CardSelectScene.h"
#include "bingo/GameScene.h"
#include "compose/GameApp.h"
#include "data/Helpers.h"
#include "data/StaticVars.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "lobby/LobbyRules.h"
#include "lobby/MainScene.h"
#include "meta/LevelupLayer.h"
#include "profile/UserData.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

class LobbyLoopE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(databaseFolder.path.empty());
        newHttpClient();
        host = std::make_unique<DesktopHost>(harness.services());
        NativeHelper::setHost(host.get());
        harness.services().urlOpener().setHandler([](const std::string&) { return true; });
        // A low level table: the first experience point completes level 1.
        startServer({ 1, 1'000'000'000 });
        ScreenRegistry::reset();
        StaticVars::newTheme = 0;
        StaticVars::currentTheme = 0;
        StaticVars::tutorialState = 0;
    }

    void TearDown() override
    {
        harness.services().httpClient().shutDown();
        app.reset();
        NativeHelper::reset();
        ScreenRegistry::reset();
        ServerUrl::reset();
    }

    void newHttpClient()
    {
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(3s);
        client->setTimeout(10s);
        harness.services().setHttpClient(std::move(client));
    }

    // Starts the server (again) on the test's database with a level table, or the default one.
    void startServer(std::vector<std::int64_t> levels)
    {
        const std::string database = databaseFolder.path + "/pellamor.db";
        server.emplace([&database, &levels](ServerConfig& config) {
            config.databasePath = database;
            config.startupRewards.clear();
            if (!levels.empty()) {
                config.levelMaxExp = levels;
            }
        });
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server->clientPort()) + "/Pellamor");
    }

    void restartServer(std::vector<std::int64_t> levels)
    {
        harness.services().httpClient().shutDown();
        newHttpClient();
        server.reset();
        startServer(std::move(levels));
    }

    // The game's launch (the first time) or its restart of the start-up (after that), up to the login
    // choice; a tap on "guest" logs in and the start-up hands over to the lobby. The player's id.
    int launchAsGuest()
    {
        if (!app) {
            app.emplace();
            EXPECT_TRUE(app->launch());
        } else {
            ScreenRegistry::restartStartUp();
        }
        settle();
        EXPECT_TRUE(harness.driver.tap("guest")) << "the login choice";
        settle();
        harness.driver.advance(0.5);
        EXPECT_NE(running<MainScene>(), nullptr) << "the start-up ends in the lobby";
        return UserData::getInstance()->playerData.userId;
    }

    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            harness.driver.advanceFrames(1);
            if (harness.services().httpClient().pendingCount() == 0
                && NativeHelper::mainThreadQueue().size() == 0) {
                harness.driver.advanceFrames(3);
                if (harness.services().httpClient().pendingCount() == 0) {
                    return;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    std::int64_t account(const std::string& column) const
    {
        return server->scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    template <typename Screen> Screen* running() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene && !scene->getChildren().empty()
            ? dynamic_cast<Screen*>(scene->getChildren().front().get())
            : nullptr;
    }

    GameScene* runningRound() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
    }

    // From the lobby: hotel 0, four cards, the round played by tapping to its end, the summary, the
    // rewards and a collection found, up to the screen whose Continue sends the report.
    void playHotelZeroUpToTheReport()
    {
        ASSERT_NE(running<MainScene>(), nullptr);
        ASSERT_TRUE(harness.driver.tap("hotel0"));
        harness.driver.advance(SceneSwitch::kFadeSeconds + 1.5);
        ASSERT_NE(running<CardSelectScene>(), nullptr);
        ASSERT_TRUE(harness.driver.tap("card4"));
        settle();
        harness.driver.advance(17.4);
        GameScene* round = runningRound();
        ASSERT_NE(round, nullptr);
        for (int step = 0; step < 2000 && round->isRoundRunning(); ++step) {
            for (int page = 0; page < 2; ++page) {
                roundtest::playShownCards(harness, *round);
                harness.driver.tap(round->getPageButton());
                harness.driver.advance(0.35);
            }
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

    // Taps the rewards' Continue, then the level-up's and the unlock panel's button if they come.
    void continueAfterTheRewards(const char* unlockChoice)
    {
        ASSERT_TRUE(harness.driver.tap(harness.driver.find("Continue")));
        if (harness.services().httpClient().pendingCount() > 0) {
            return;
        }
        harness.driver.advance(1);
        auto* levelup = dynamic_cast<LevelupLayer*>(harness.driver.find("levelup"));
        ASSERT_NE(levelup, nullptr);
        ASSERT_TRUE(harness.driver.tap(levelup->contentNode->childNamed("panel")->childNamed("Continue")));
        if (harness.services().httpClient().pendingCount() > 0) {
            return;
        }
        harness.driver.advance(0.6);
        engine::Node* unlock = harness.driver.find("unlock");
        ASSERT_NE(unlock, nullptr);
        ASSERT_TRUE(harness.driver.tap(unlock->childNamed("panel")->childNamed(unlockChoice)));
    }

    // The status panel shows the server's coins and chips.
    void expectPanelShowsTheAccount() const
    {
        const UserData& profile = *UserData::getInstance();
        EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), toScoreString(account("chips")));
        EXPECT_EQ(StatusPanel::shared()->coinsLabel->getText(), toScoreString(account("coins")));
        EXPECT_EQ(profile.playerData.level, account("level"));
    }

    struct DatabaseFolder {
        DatabaseFolder()
        {
            char pattern[] = "/tmp/pellamor-lobby-e2e-XXXXXX";
            path = mkdtemp(pattern) ? pattern : "";
        }
        ~DatabaseFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };

    DatabaseFolder databaseFolder;
    std::optional<ServerHarness> server;
    roundtest::RoundHarness harness { 11 };
    std::unique_ptr<DesktopHost> host;
    std::optional<GameApp> app; // goes before the harness's services
    int userId = 0;
};

TEST_F(LobbyLoopE2e, FromTheLobbyThroughARoundBackToTheLobbyAndToTheHotelALevelUpOpened)
{
    userId = launchAsGuest();
    ASSERT_GE(userId, 1);
    UserData& profile = *UserData::getInstance();
    ASSERT_LE(profile.playerData.bonusDate, 0) << "a new account's first bonus is ready";

    // The lobby of a new player: the tutorial offer, skipped.
    ASSERT_NE(running<MainScene>(), nullptr);
    ASSERT_TRUE(harness.driver.tap("tutorialOffer/box/Skip"));
    EXPECT_TRUE(harness.store().getBool("didTutorial", false));

    // The daily bonus: 20 chips at level 1, granted once.
    const std::int64_t chipsBefore = account("chips");
    ASSERT_TRUE(harness.driver.tap("bonus"));
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("dailyBonus/panel/Claim"));
    settle();
    EXPECT_EQ(account("chips"), chipsBefore + 20);
    harness.driver.advance(0.2);
    MainScene* lobby = running<MainScene>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->bonusButton, nullptr);
    ASSERT_NE(lobby->bonusTimerLabel, nullptr);
    EXPECT_EQ(lobby->bonusTimerLabel->getText(), "24:00:00");
    harness.clock->advance(5);
    harness.driver.advance(0.2);
    EXPECT_EQ(lobby->bonusTimerLabel->getText(), "23:59:55") << "the plate counts down";
    harness.driver.advance(1.0 + 20 * 0.05 + 0.2);
    expectPanelShowsTheAccount();
    lobby->claimBonus(); // a second claim the server refuses: nothing changes
    settle();
    EXPECT_EQ(account("chips"), chipsBefore + 20);
    EXPECT_EQ(profile.playerData.chips, chipsBefore + 20);

    // Hotel 0, a round by tapping, the rewards, the report, card selection and its way back.
    playHotelZeroUpToTheReport();
    ASSERT_FALSE(HasFatalFailure());
    continueAfterTheRewards("Continue");
    ASSERT_FALSE(HasFatalFailure());
    settle();
    harness.driver.advance(SceneSwitch::kFadeSeconds + 1);
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), 1);
    ASSERT_NE(running<CardSelectScene>(), nullptr) << "the next round's card selection";
    ASSERT_TRUE(harness.driver.tap("lobby"));
    harness.driver.advance(SceneSwitch::kFadeSeconds + 0.5);
    lobby = running<MainScene>();
    ASSERT_NE(lobby, nullptr);
    expectPanelShowsTheAccount();
    EXPECT_EQ(harness.driver.find("tutorialOffer"), nullptr);

    // The round's experience made the player level 2. A level table that leaves the player one
    // experience point short of level 3, which opens the second hotel.
    ASSERT_EQ(account("level"), 2);
    const std::int64_t exp = account("exp");
    restartServer({ 1, exp + 1, 1'000'000'000 });
    ASSERT_EQ(launchAsGuest(), userId);
    ASSERT_EQ(profile.playerData.level, 2);
    EXPECT_FALSE(static_cast<engine::Button*>(harness.driver.find("hotel1"))->isEnabled());

    playHotelZeroUpToTheReport();
    ASSERT_FALSE(HasFatalFailure());
    continueAfterTheRewards("Check Out");
    ASSERT_FALSE(HasFatalFailure());
    settle();
    harness.driver.advance(0.5);
    EXPECT_EQ(account("level"), 3);
    lobby = running<MainScene>();
    ASSERT_NE(lobby, nullptr) << "a hotel just opened: straight back to the lobby";
    EXPECT_EQ(StaticVars::newTheme, 0);
    EXPECT_FLOAT_EQ(
        lobby->hotelScroll->getContainerPosition().x, LobbyRules::streetOffset(lobby->safeWidth, 1));
    auto* second = dynamic_cast<engine::Button*>(harness.driver.find("hotel1"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(harness.driver.find("lock1"), nullptr);
    EXPECT_NE(harness.driver.find("collect1"), nullptr);
    expectPanelShowsTheAccount();
}

} // namespace
