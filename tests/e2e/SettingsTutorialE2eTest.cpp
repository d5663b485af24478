// The tutorial, the account restore and the account deletion against the reference server on
// loopback over HTTPS, by taps on the game's own screens. Each "device" is the headless game with its
// own data folder, key-value store and desktop host, so its device id is its own.

#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/LoginRequest.h"
#include "app/ReplyCheck.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "bingo/CardSelectScene.h"
#include "data/StaticVars.h"
#include "engine/EditBox.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "host/NativeHelper.h"
#include "host/desktop/DesktopHost.h"
#include "meta/TutorialScene.h"
#include "protocol/ProtocolLog.h"
#include "protocol/UserData.h"
#include "tests/server/ServerHarness.h"
#include "tests/server/TestCertificates.h"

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
        ScreenRegistry::reset();
        ServerUrl::reset();
        StaticVars::tutorialState = 0;
        ProtocolLog::setSink(nullptr);
    }

    // A fresh device: a new data folder and store (so a new device id), the desktop host, the real
    // HTTP client trusting the test CA, and start-up and lobby entries that say they were reached.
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
        UserData::resetInstance();
        ScreenRegistry::reset();
        ScreenRegistry::scenes().loading = [this](bool autoLogin) {
            restarts.push_back(autoLogin);
            return marked("loading");
        };
        ScreenRegistry::scenes().lobby = [] {
            return marked("lobby");
        };
        restarts.clear();
    }

    void leaveDevice()
    {
        if (!device) {
            return;
        }
        device->services().httpClient().shutDown();
        NativeHelper::reset();
        UserData::resetInstance();
        device.reset();
        host.reset();
    }

    static engine::RefPtr<engine::Scene> marked(const std::string& name)
    {
        auto scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }

    // What the start-up's guest login does: the game's login request from this device's id; the
    // profile takes the reply. The player's id, or 0.
    int startUp()
    {
        const LoginRequest::Device values { NativeHelper::getDeviceID(), "Desktop", "6", "en",
            ServerRequest::kPackageId, "", NativeHelper::getDeviceInfo(), "" };
        engine::RefPtr<engine::HttpRequest> request = LoginRequest::create(values);
        int userId = 0;
        request->setCallback([&userId](engine::HttpClient*, engine::HttpResponse* response) {
            if (ReplyCheck::Result result = ReplyCheck::check(response, true, true)) {
                UserData::getInstance()->refreshWithResponsePacket(*result.packet);
                userId = result.packet->playerData.userId;
            }
        });
        device->services().httpClient().send(request);
        settle();
        return userId;
    }

    // Runs frames until every request has its reply (at most 10 s of real time).
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            device->driver.advanceFrames(1);
            if (device->services().httpClient().pendingCount() == 0) {
                device->driver.advanceFrames(1);
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    std::string runningScene() const
    {
        engine::Scene* scene = device->driver.scene();
        return scene ? scene->getName() : std::string();
    }

    std::int64_t accounts(int userId) const
    {
        return server.scalar("SELECT COUNT(*) FROM accounts WHERE id = " + std::to_string(userId));
    }

    std::int64_t coins(int userId) const
    {
        return server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId));
    }

    // Card selection with the lobby's tutorial offer accepted, then every step of the tutorial by taps
    // up to its report and the lobby.
    void playTutorialFromCardSelection()
    {
        StaticVars::tutorialState = 1;
        device->driver.runScene(CardSelectScene::scene(0));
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
        EXPECT_EQ(runningScene(), "lobby");
    }

    // The settings popup over a plain screen, as the lobby opens it.
    void openSettings()
    {
        auto scene = makeScene<Common>();
        device->driver.runScene(scene);
        ASSERT_NE(ScreenRegistry::popups().settings(*scene->getChildren().front(), nullptr), nullptr);
        device->driver.advance(0.5);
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

    ServerHarness server;
    std::optional<screentest::ScreenHarness> device;
    std::unique_ptr<DesktopHost> host;
    std::vector<bool> restarts;
};

TEST_F(SettingsTutorialE2e, TheTutorialPaysItsHundredCoinsOnce)
{
    const int userId = startUp();
    ASSERT_GE(userId, 1);
    const std::int64_t before = coins(userId);

    playTutorialFromCardSelection();
    EXPECT_EQ(coins(userId), before + 100);
    EXPECT_EQ(UserData::getInstance()->playerData.coins, before + 100);
    EXPECT_TRUE(device->store().getBool("didTutorial", false));
    EXPECT_EQ(StaticVars::tutorialState, 3);

    playTutorialFromCardSelection();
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
    EXPECT_EQ(restarts, std::vector<bool> { true });
    EXPECT_EQ(runningScene(), "loading");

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
    EXPECT_EQ(restarts, std::vector<bool> { true });
    EXPECT_EQ(accounts(userId), 0);

    const int next = startUp();
    EXPECT_GE(next, 1);
    EXPECT_NE(next, userId);
    EXPECT_EQ(accounts(next), 1);
}

} // namespace
