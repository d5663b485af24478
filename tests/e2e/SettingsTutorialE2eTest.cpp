// The tutorial, the account restore and the account deletion against the reference server on
// loopback over HTTPS, from launch by taps on the game's own screens: the loading scene's guest
// login, the lobby's tutorial offer, card selection, the lobby's settings button. Each "device" is the
// headless game with its own data folder, key-value store and desktop host, so its device id is its
// own.

#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/LoginRequest.h"
#include "app/ReplyCheck.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "app/StatusPanel.h"
#include "bingo/CardSelectScene.h"
#include "bingo/TutorialScene.h"
#include "data/StaticVars.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "lobby/LoadingScene.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class SettingsTutorialE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server.clientPort()) + "/Pellamor");
        newDevice();
    }

    void TearDown() override
    {
        leaveDevice();
        ServerUrl::reset();
    }

    // A fresh device: a new data folder and store (so a new device id), the desktop host with its
    // answers pumped each frame, and the real HTTP client trusting the test CA.
    void newDevice()
    {
        leaveDevice();
        device.emplace();
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(3s);
        client->setTimeout(10s);
        device->services().setHttpClient(std::move(client));
        host = std::make_unique<DesktopHost>(device->services());
        NativeHelper::reset();
        NativeHelper::setServices(&device->services());
        NativeHelper::setHost(host.get());
        pump = device->driver.director().addFramePump([] { NativeHelper::mainThreadQueue().drain(); });
        UserData::resetInstance();
        StatusPanel::resetShared();
        ScreenRegistry::reset();
    }

    void leaveDevice()
    {
        if (!device) {
            return;
        }
        device->services().httpClient().shutDown();
        device->driver.director().removeFramePump(pump);
        NativeHelper::reset();
        StatusPanel::resetShared();
        UserData::resetInstance();
        device.reset();
        host.reset();
    }

    LoadingScene* loading() const
    {
        engine::Scene* scene = device->driver.scene();
        return scene && scene->getChildCount()
            ? dynamic_cast<LoadingScene*>(scene->getChildren().front().get())
            : nullptr;
    }

    // The start-up as the player sees it: the loading scene's login choice, then "guest", up to the
    // lobby. On a start-up the game restarted itself, the loading scene is running already. The
    // player's id, or 0.
    int startUp()
    {
        if (!loading()) {
            device->driver.runScene(ScreenRegistry::scenes().loading(true));
        }
        settle();
        if (!device->driver.tap("guest")) {
            ADD_FAILURE() << "no login choice";
            return 0;
        }
        settle();
        EXPECT_EQ(loading(), nullptr) << "still at the start-up";
        return UserData::getInstance()->playerData.userId;
    }

    // Runs frames until every request has its reply (at most 10 s of real time).
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            device->driver.advanceFrames(1);
            if (device->services().httpClient().pendingCount() == 0
                && NativeHelper::mainThreadQueue().size() == 0) {
                device->driver.advanceFrames(3);
                if (device->services().httpClient().pendingCount() == 0) {
                    return;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    std::int64_t accounts(int userId) const
    {
        return server.scalar("SELECT COUNT(*) FROM accounts WHERE id = " + std::to_string(userId));
    }

    std::int64_t coins(int userId) const
    {
        return server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId));
    }

    // From the lobby's tutorial offer (or, once the tutorial is done, straight from card selection
    // with the offer taken) through every step of the tutorial by taps, up to its report and back.
    void playTutorial(bool fromTheOffer)
    {
        if (fromTheOffer) {
            ASSERT_TRUE(device->driver.tap("tutorialOffer/box/Continue"));
            ASSERT_TRUE(device->driver.tap("tutorialOffer/hotel"));
            device->driver.advance(0.6);
            settle();
        } else {
            StaticVars::tutorialState = 1;
            device->driver.runScene(CardSelectScene::scene(0));
        }
        device->driver.advance(1);
        ASSERT_TRUE(device->driver.tap("tutorial/card1"));
        device->driver.advance(0.6);
        ASSERT_EQ(StaticVars::tutorialState, 2);
        auto* tutorial = dynamic_cast<TutorialScene*>(device->driver.find("TutorialScene"));
        ASSERT_NE(tutorial, nullptr);
        device->driver.advance(0.6);
        ASSERT_TRUE(device->driver.tap("patternsBoard/Continue"));
        for (int cell : { 2, 8, 15 }) {
            device->driver.advance(0.3);
            ASSERT_TRUE(device->driver.tap("TutorialScene/content/cards/card/cell" + std::to_string(cell)));
        }
        device->driver.advance(0.3);
        ASSERT_TRUE(device->driver.tap(tutorial->powerButton()));
        device->driver.advance(0.3);
        ASSERT_TRUE(device->driver.tap(tutorial->card()->changeButton()));
        device->driver.advance(0.7);
        ASSERT_TRUE(device->driver.tap(tutorial->card()->bingoButton()));
        device->driver.advance(2.1);
        ASSERT_TRUE(device->driver.tap("completedBoard/Continue"));
        device->driver.tap("completedBoard/Continue");
        settle();
        EXPECT_EQ(device->driver.find("TutorialScene"), nullptr) << "the lobby follows the tutorial";
        EXPECT_NE(device->driver.find("lobby"), nullptr);
    }

    // The lobby's settings button, once its tutorial offer is skipped.
    void openSettings()
    {
        ASSERT_TRUE(device->driver.tap("tutorialOffer/box/Skip"));
        ASSERT_TRUE(device->driver.tap("settings"));
        device->driver.advance(0.5);
        ASSERT_NE(device->driver.find("SettingsLayer"), nullptr);
    }

    void type(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(device->driver.tap(path));
        ASSERT_NE(engine::EditBox::focused(), nullptr);
        engine::EditBox::focused()->insertText(text);
    }

    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(device->driver.find(path));
        return label ? label->getText() : std::string();
    }

    // No start-up reward waits, so the guest login leads straight to the lobby.
    ServerHarness server { [](ServerConfig& config) {
        config.startupRewards.clear();
        config.publicUrl.clear();
    } };
    std::optional<screentest::ScreenHarness> device;
    std::unique_ptr<DesktopHost> host;
    int pump = 0;
};

TEST_F(SettingsTutorialE2e, TheTutorialPaysItsHundredCoinsOnce)
{
    const int userId = startUp();
    ASSERT_GE(userId, 1);
    const std::int64_t before = coins(userId);

    ASSERT_NE(device->driver.find("tutorialOffer"), nullptr) << "a new guest is offered the tutorial";
    playTutorial(true);
    EXPECT_EQ(coins(userId), before + 100);
    EXPECT_EQ(UserData::getInstance()->playerData.coins, before + 100);
    EXPECT_TRUE(device->store().getBool("didTutorial", false));
    EXPECT_EQ(StaticVars::tutorialState, 3);

    EXPECT_EQ(device->driver.find("tutorialOffer"), nullptr) << "the lobby offers it once";
    playTutorial(false); // played again, its report pays nothing
    EXPECT_EQ(coins(userId), before + 100);
    EXPECT_EQ(UserData::getInstance()->playerData.coins, before + 100);
}

TEST_F(SettingsTutorialE2e, AnAccountRestoredOnASecondDeviceIsTheOneItsNextStartUpLogsInto)
{
    const int original = startUp();
    ASSERT_GE(original, 1);
    const std::string supportId = UserData::getInstance()->playerData.userCode;
    const std::string level = std::to_string(UserData::getInstance()->playerData.level);
    ASSERT_EQ(supportId.size(), 9u);
    const std::string firstDevice = NativeHelper::getDeviceID();

    newDevice();
    ASSERT_NE(NativeHelper::getDeviceID(), firstDevice);
    const int fresh = startUp();
    ASSERT_GE(fresh, 1);
    ASSERT_NE(fresh, original);

    openSettings();
    ASSERT_TRUE(device->driver.tap("account/Restore"));
    type("restore/panel/supportId", supportId);
    type("restore/panel/level", level + "9"); // the wrong level first
    ASSERT_TRUE(device->driver.tap("restore/panel/RESTORE"));
    settle();
    ASSERT_NE(device->driver.find("restore/invalid"), nullptr);
    ASSERT_TRUE(device->driver.tap("restore/invalid/panel/CLOSE"));
    engine::EditBox* levelBox = dynamic_cast<engine::EditBox*>(device->driver.find("restore/panel/level"));
    ASSERT_NE(levelBox, nullptr);
    levelBox->deleteBackward();
    ASSERT_TRUE(device->driver.tap("restore/panel/RESTORE"));
    settle();
    EXPECT_EQ(text("popup/panel/title"), "Account Restored");
    ASSERT_TRUE(device->driver.tap("popup/panel/yes"));
    device->driver.advance(0.1);
    ASSERT_NE(loading(), nullptr) << "the game starts over";

    EXPECT_EQ(startUp(), original);
    EXPECT_EQ(UserData::getInstance()->playerData.userCode, supportId);
}

TEST_F(SettingsTutorialE2e, ADeletedAccountIsGoneAndTheNextStartUpMakesANewGuest)
{
    const int userId = startUp();
    ASSERT_GE(userId, 1);
    ASSERT_EQ(accounts(userId), 1);

    openSettings();
    ASSERT_TRUE(device->driver.tap("Delete Data"));
    type("deleteData/panel/word", "DELETE");
    ASSERT_TRUE(device->driver.tap("deleteData/panel/DELETE"));
    settle();
    EXPECT_EQ(text("popup/panel/title"), "Data Deleted");
    ASSERT_TRUE(device->driver.tap("popup/panel/yes"));
    device->driver.advance(0.1);
    ASSERT_NE(loading(), nullptr) << "the game starts over";
    EXPECT_EQ(accounts(userId), 0);

    const int next = startUp();
    EXPECT_GE(next, 1);
    EXPECT_NE(next, userId);
    EXPECT_EQ(accounts(next), 1);
}

TEST_F(SettingsTutorialE2e, SwitchToGuestAfterFacebookConnectShowsAGuestThatIsNotTheFacebookAccount)
{
    const int guest = startUp();
    ASSERT_GE(guest, 1);
    // The guest connects Facebook on this device: the same account, now a Facebook one.
    host->config().facebookToken = "fb-token-alice";
    device->driver.runScene(ScreenRegistry::scenes().loading(false));
    settle();
    ASSERT_TRUE(device->driver.tap("facebook"));
    settle();
    ASSERT_EQ(UserData::getInstance()->playerData.userId, guest);
    ASSERT_EQ(UserData::getInstance()->playerData.facebookId, "1001");

    // Someone else picks up the phone: SWITCH, then "Play as Guest".
    openSettings();
    ASSERT_TRUE(device->driver.tap("SWITCH"));
    device->driver.advance(1.2);
    settle();
    ASSERT_NE(loading(), nullptr);
    ASSERT_TRUE(device->driver.tap("guest"));
    settle();
    const PlayerData& shown = UserData::getInstance()->playerData;
    EXPECT_GE(shown.userId, 1);
    EXPECT_NE(shown.userId, guest) << "the Facebook account opens only with its token";
    EXPECT_TRUE(shown.facebookId.empty());
    EXPECT_EQ(StatusPanel::shared()->nameLabel->getText(), "Guest");
    EXPECT_EQ(accounts(guest), 1);
}

} // namespace
