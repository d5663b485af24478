/*
 * Drives the game's launch sequence end to end, from the loading scene through the server check,
 * popups and login to the lobby, and compares what the screen shows with what the server's
 * database holds. A case calls startServer() first, which also points ServerUrl at the new port,
 * then launch() or guestToLobby(), then tap() on nodes found by path. Launching and tapping both
 * end in settle(), which advances frames until the replies have been handled, so expectations can
 * follow directly. Database and pictures sit in a folder owned by the test, so a case can stop the
 * server, start it differently or launch again on the same accounts. The last case skips the
 * fixture and runs the desktop program's headless mode from its command-line options.
 */
#include "tests/app/ScreenTestSupport.h"

#include "DesktopOptions.h"
#include "HeadlessRun.h"

#include "app/ProcessExit.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "app/StatusPanel.h"
#include "bingo/PendingRoundReport.h"
#include "data/Helpers.h"
#include "data/StaticVars.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "lobby/LoadingScene.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Tweak = std::function<void(ServerConfig&)>;

// The start-up of the headless game with the real HTTP client (libcurl, trusting the test CA) and the
// desktop host, against the reference server on loopback over HTTPS; each case sets the server up
// through its configuration.
class StartUpE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means mkdtemp failed; a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_FALSE(folder.path.empty());
        newHttpClient();
        host = std::make_unique<DesktopHost>(harness.services());
        NativeHelper::setHost(host.get());
        NativeHelper::setServices(&harness.services());
        // Work queued for the main thread runs once per frame through this pump. settle() waits
        // for that queue to empty, which can only happen while the pump is registered.
        pump = harness.driver.director().addFramePump([] { NativeHelper::mainThreadQueue().drain(); });
        // Accepts every link without opening it; the cases read openedUrls() instead.
        harness.services().urlOpener().setHandler([](const std::string&) { return true; });
        ProcessExit::setHandler([this](int status) { exits.push_back(status); });
        // These statics outlive a test, so they are cleared here and again in TearDown, or one
        // case's event and promotions would show up in the next.
        StaticVars::eventData.reset();
        StaticVars::promotionDataList.reset();
    }

    void TearDown() override
    {
        // The client is shut down before the pump, the host pointer and the statics go away, so no
        // request is still running while they are taken apart. NativeHelper holds a plain pointer
        // to host, and the exit handler captures this, so both must be cleared before the fixture
        // is destroyed.
        harness.services().httpClient().shutDown();
        harness.driver.director().removeFramePump(pump);
        NativeHelper::reset();
        ProcessExit::setHandler({});
        StaticVars::eventData.reset();
        StaticVars::promotionDataList.reset();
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

    // Starts the server (again) on the test's database and pictures, with no start-up reward unless
    // the tweak adds one, and points the game at its port.
    void startServer(const Tweak& tweak = {})
    {
        // emplace destroys a server still held before it builds the next. The database path stays
        // the same from one start to the next, which is how accounts survive a restart.
        server.emplace([&](ServerConfig& config) {
            config.databasePath = folder.path + "/pellamor.db";
            config.picturesDir = folder.path + "/pictures";
            config.publicUrl.clear();
            config.startupRewards.clear();
            // Pictures download alongside the reward check, each on its own kept-alive connection.
            config.threads = 8;
            // The tweak runs last, so it can override the defaults above. The default argument is
            // an empty function, and calling that would throw.
            if (tweak) {
                tweak(config);
            }
        });
        // The port is read from the server just built, so the address has to be set after each
        // start. stopServer() leaves it as it is, and the game then calls a port whose server is
        // gone.
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server->clientPort()) + "/Pellamor");
    }

    // Stops the server; the game's client lets its kept-alive connections go first.
    void stopServer()
    {
        harness.services().httpClient().shutDown();
        // A client that was shut down is replaced at once, so the game can still send requests
        // while the server is away and see them fail.
        newHttpClient();
        server.reset();
    }

    // Runs a new loading scene, as the launch does, until its requests are answered.
    void launch()
    {
        harness.driver.runScene(ScreenRegistry::scenes().loading(true));
        settle();
    }

    // Runs frames until no request is on the way (at most 10 s of real time), and a few more.
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            harness.driver.advanceFrames(1);
            // Both must be empty: a request may be finished while work for the main thread still
            // waits, and that work can send the next request.
            if (harness.services().httpClient().pendingCount() == 0
                && NativeHelper::mainThreadQueue().size() == 0) {
                // Scenes get three more frames to react to the last reply. If that starts a new
                // request, the count is no longer zero and the loop goes on waiting.
                harness.driver.advanceFrames(3);
                if (harness.services().httpClient().pendingCount() == 0) {
                    return;
                }
            }
            // Replies come from a real server, so real time has to pass between frames; a thousand
            // rounds sleep for at least 5 s in total.
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    // Taps a node by path and lets what it starts finish.
    void tap(const std::string& path)
    {
        // A fatal assertion leaves only this helper, not the calling test, so the expectations
        // after a failed tap still run.
        ASSERT_TRUE(harness.driver.tap(path)) << "nothing to tap at " << path;
        settle();
    }

    // Title and message joined by a bar, such as "News|Double XP weekend!", or "" when either
    // label is not found. An empty result therefore stands for no popup.
    std::string popupText() const
    {
        auto* title = dynamic_cast<engine::Label*>(harness.driver.find("popup/panel/title"));
        auto* message = dynamic_cast<engine::Label*>(harness.driver.find("popup/panel/message"));
        return title && message ? title->getText() + "|" + message->getText() : "";
    }

    bool loginChoiceShown() const { return harness.driver.find("guest") && harness.driver.find("facebook"); }

    // The lobby counts as reached when the running scene's first child is a MainScene. The child
    // count is checked first because front() on an empty list is undefined.
    bool inLobby() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene && scene->getChildCount()
            && dynamic_cast<MainScene*>(scene->getChildren().front().get());
    }

    LoadingScene* loading() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene && scene->getChildCount()
            ? dynamic_cast<LoadingScene*>(scene->getChildren().front().get())
            : nullptr;
    }

    // Launches and logs in as a guest up to the lobby; the player's id.
    int guestToLobby()
    {
        // Can be called again within a test: each call starts from a new loading scene and expects
        // the login choice again. The checks here don't stop the test, so callers that need the id
        // assert that it is at least 1.
        launch();
        EXPECT_TRUE(loginChoiceShown());
        tap("guest");
        EXPECT_TRUE(inLobby()) << popupText();
        return UserData::getInstance()->playerData.userId;
    }

    // Reads the server's own record, so a case can compare it with the game's copy. The column
    // name goes into the SQL as it stands.
    std::int64_t account(const std::string& column, int userId) const
    {
        return server->scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    // The test's folder: the server's database and pictures, outliving every start of the server.
    struct Folder {
        Folder()
        {
            // mkdtemp writes the final name over the six X characters, so the pattern must be a
            // writable array and not a pointer to a literal.
            char pattern[] = "/tmp/pellamor-startup-e2e-XXXXXX";
            path = mkdtemp(pattern) ? pattern : "";
            std::filesystem::create_directories(path + "/pictures");
        }
        ~Folder()
        {
            // With an error code, remove_all reports a failure instead of throwing out of the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };

    // Members are destroyed in reverse order, and this order matters: host goes before the harness
    // whose services it was given, and the server goes before the folder that holds its database.
    Folder folder;
    std::optional<ServerHarness> server;
    screentest::ScreenHarness harness;
    std::unique_ptr<DesktopHost> host;
    int pump = 0;
    std::vector<int> exits;
};

TEST_F(StartUpE2e, MaintenanceShowsItsAlertAndOkEndsTheProgram)
{
    // A newer version is configured as well, so this also checks that the maintenance alert comes
    // before an update prompt.
    startServer([](ServerConfig& c) {
        c.maintenanceNotice = "Back at ten.";
        c.updateVersion = "9.0.0";
    });
    launch();
    EXPECT_EQ(popupText(), "Under Maintenance|Back at ten.");
    tap("popup/panel/yes");
    EXPECT_TRUE(harness.driver.director().isEnded());
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM accounts"), 0);
}

TEST_F(StartUpE2e, ANoticeOrADeclinedOptionalUpdateLeadsToTheLoginChoice)
{
    // The update version comes without text or link here; the notice is what has to appear, and
    // confirming it leads on to the login.
    startServer([](ServerConfig& c) {
        c.noticeTitle = "News";
        c.noticeText = "Double XP weekend!";
        c.updateVersion = "9.0.0";
    });
    launch();
    EXPECT_EQ(popupText(), "News|Double XP weekend!");
    tap("popup/panel/yes");
    EXPECT_TRUE(loginChoiceShown());
    stopServer();

    startServer([](ServerConfig& c) {
        c.updateVersion = "1.4.0";
        c.updateNotice = "A new version is out.";
        c.updateUrl = "market://details?id=com.corvane.Pellamor";
    });
    launch();
    EXPECT_EQ(popupText(), "Update|A new version is out.");
    // Declining must have no side effects: no exit status recorded and no link opened, as the last
    // two checks confirm.
    tap("popup/panel/no");
    EXPECT_TRUE(loginChoiceShown());
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(harness.services().urlOpener().openedUrls().empty());
}

TEST_F(StartUpE2e, AForcedUpdateOpensTheStoreLinkAndEndsTheProgram)
{
    startServer([](ServerConfig& c) {
        c.updateVersion = "1.3.4";
        c.updateNotice = "Please update to keep playing.";
        c.updateUrl = "https://play.example/pellamor";
        // This flag is what sets the case apart from the optional update above: accepting opens
        // exactly one link and then ends the program.
        c.forceUpgrade = true;
    });
    launch();
    EXPECT_EQ(popupText(), "Update|Please update to keep playing.");
    tap("popup/panel/yes");
    EXPECT_EQ(harness.services().urlOpener().openedUrls(),
        std::vector<std::string> { "https://play.example/pellamor" });
    EXPECT_TRUE(harness.driver.director().isEnded());
}

TEST_F(StartUpE2e, AGuestReachesTheLobbyWithTheServersProfile)
{
    startServer();
    const int userId = guestToLobby();
    ASSERT_GE(userId, 1);
    // The lobby shows the game's status panel; it carries the server's record.
    StatusPanel* panel = StatusPanel::shared();
    ASSERT_NE(panel, nullptr);
    harness.driver.advanceFrames(1);
    EXPECT_EQ(panel->nameLabel->getText(), "Guest");
    // The expected text is formatted from the database value, so the check holds whatever starting
    // balance the server gives.
    EXPECT_EQ(panel->coinsLabel->getText(), toScoreString(account("coins", userId)));
    EXPECT_EQ(panel->chipsLabel->getText(), toScoreString(account("chips", userId)));
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM tokens"), 1) << "the device's token report arrived";
}

TEST_F(StartUpE2e, TheSandboxFacebookLoginReachesTheFacebookAccount)
{
    startServer();
    // The token has to be in the host's configuration before the facebook button is tapped.
    host->config().facebookToken = "fb-token-alice";
    launch();
    tap("facebook");
    ASSERT_TRUE(inLobby()) << popupText();
    const PlayerData& player = UserData::getInstance()->playerData;
    EXPECT_EQ(player.facebookId, "1001");
    EXPECT_EQ(UserData::getInstance()->panelText().name, "Alice");
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM accounts WHERE facebook_id = '1001'"), 1);
}

TEST_F(StartUpE2e, AWaitingRewardIsGrantedOnceAndTheNextLaunchOffersNothing)
{
    startServer([](ServerConfig& c) {
        c.startupRewards = { { "welcome", "Welcome! 500 Coins for you.", 500, 0, 0 } };
    });
    launch();
    tap("guest");
    EXPECT_EQ(popupText(), "Reward|Welcome! 500 Coins for you.");
    const int userId = UserData::getInstance()->playerData.userId;
    // Read while the offer is still open, so it is the balance without the reward. From 1000, for
    // example, both the database and the game must show 1500 after the tap, and the database still
    // 1500 after the second launch.
    const std::int64_t before = account("coins", userId);
    tap("popup/panel/yes");
    ASSERT_TRUE(inLobby()) << popupText();
    EXPECT_EQ(account("coins", userId), before + 500);
    EXPECT_EQ(UserData::getInstance()->playerData.coins, before + 500);

    // The same server keeps running with the reward still configured, so reaching the lobby
    // directly shows that it isn't offered twice.
    launch();
    tap("guest");
    EXPECT_TRUE(inLobby()) << "no second offer: " << popupText();
    EXPECT_EQ(account("coins", userId), before + 500);
}

TEST_F(StartUpE2e, TheServersPicturesAreDownloadedOnceAndReusedAtTheNextLaunch)
{
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the server starts.
    std::ofstream(folder.path + "/pictures/event_spring.png", std::ios::binary) << "EVENT-PNG";
    std::ofstream(folder.path + "/pictures/promo.png", std::ios::binary) << "PROMO-PNG";
    std::ofstream(folder.path + "/pictures/promo_pop.png", std::ios::binary) << "POP-PNG";
    startServer([](ServerConfig& c) {
        c.event.id = 4;
        c.event.picture = "event_spring.png";
        c.promotions = { { "promo.png", "promo_pop.png", "https://example.com/offer", 50, 1, 1 } };
    });
    guestToLobby();
    // One event picture plus the promotion's two make three. The server isn't restarted, so the
    // count must still be three after the second launch.
    EXPECT_EQ(server->picturesServed(), 3u);
    const std::string images = harness.directory + "/images/";
    EXPECT_EQ(engine::FileSystem::readFile(images + "event_spring.png").value_or(""), "EVENT-PNG");
    EXPECT_EQ(engine::FileSystem::readFile(images + "promo_pop.png").value_or(""), "POP-PNG");
    ASSERT_TRUE(StaticVars::eventData);
    EXPECT_EQ(StaticVars::eventData->id, 4);
    ASSERT_TRUE(StaticVars::promotionDataList);
    EXPECT_EQ(StaticVars::promotionDataList->size(), 1u);

    guestToLobby();
    EXPECT_EQ(server->picturesServed(), 3u) << "the second launch sends no picture request";
}

TEST_F(StartUpE2e, AStoppedServerShowsTheConnectionAlertUntilItIsBack)
{
    startServer();
    // Starting and stopping leaves the game with the address of a server that no longer answers.
    stopServer();
    launch();
    EXPECT_EQ(popupText(),
        std::string(ReplyCheck::kConnectionErrorTitle) + "|" + ReplyCheck::kConnectionErrorMessage);
    LoadingScene* first = loading();
    tap("popup/panel/yes");
    EXPECT_NE(loading(), first) << "a new loading scene";
    EXPECT_FALSE(popupText().empty()) << "the server is still away";

    // The alert from the failed retry is still open, so a tap is enough. startServer() has already
    // set the new address, which the retry must pick up.
    startServer();
    tap("popup/panel/yes");
    EXPECT_TRUE(loginChoiceShown());
    tap("guest");
    EXPECT_TRUE(inLobby()) << popupText();
}

TEST_F(StartUpE2e, ARoundReportKeptFromAnEarlierRunIsSentAfterLoginAndPaidOnce)
{
    startServer();
    const int userId = guestToLobby();
    ASSERT_GE(userId, 1);
    const int round = server->buyRound(userId, 1, 1)->config.round;
    ASSERT_GE(round, 1);
    // Taken after the round was bought, so the price is already off and the report's 120 coins are
    // the only change expected.
    const std::int64_t coins = account("coins", userId);
    PendingRoundReport::keep(
        harness.store(), ServerRequest::payload(reportFields(userId, 10, 120, 0, 0, {}, -1, round)));

    guestToLobby();
    EXPECT_EQ(account("coins", userId), coins + 120);
    EXPECT_EQ(PendingRoundReport::kept(harness.store()), "");

    // A third launch finds nothing kept, so the balance must stay at plus 120 and not reach plus
    // 240.
    guestToLobby();
    EXPECT_EQ(account("coins", userId), coins + 120) << "paid once";
}

// The desktop program's headless run waits for the server's replies, so within a second of play it
// has passed the server check and registered the device's token, and stops at the login choice.
TEST(StartUpHeadlessRun, AgainstTheServerItReachesTheLoginChoice)
{
    // The server is declared first because the data folder, port and CA file passed as options all
    // come from it.
    ServerHarness server([](ServerConfig& c) { c.threads = 4; });
    const std::string data = server.folder() + "/game";
    const DesktopOptions options = DesktopOptions::parse(
        { "--headless", "--shot", data + "/shot.png", "--seconds", "1", "--data-dir", data, "--server",
            "https://127.0.0.1:" + std::to_string(server.clientPort()) + "/Pellamor", "--ca-file",
            server.caFile() },
        nullptr);
    // A parse error would make the run meaningless, so it stops the test here.
    ASSERT_EQ(options.error, "");
    ASSERT_EQ(HeadlessRun::run(options), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/shot.png"));
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM tokens"), 1) << "the login step was reached";
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM accounts"), 0) << "nobody logs in without a tap";
}

} // namespace
