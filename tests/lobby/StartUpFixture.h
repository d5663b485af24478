#pragma once

#include "../app/ScreenTestSupport.h"
#include "../host/FakeHostBridge.h"

#include "../app/StandInScreen.h"
#include "app/ProcessExit.h"
#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "data/StaticVars.h"
#include "engine/platform/Locale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "lobby/LoadingScene.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lobbytest {

inline constexpr const char* kServer = "https://game.test/Pellamor";
inline constexpr const char* kOk = R"({"result_packet":{"status":0}})";
inline constexpr const char* kPlayer
    = R"("user_packet":{"user_id":"42","facebook_name":"Ann Lee","level":"4",)"
      R"("exp":"80","min_exp":"0","max_exp":"100","coins":"12500","chips":"340"})";

/// A reply with outcome 0 and these extra sections (JSON members, comma-separated).
inline std::string reply(const std::string& sections)
{
    return std::string(R"({"result_packet":{"status":0})") + (sections.empty() ? "" : "," + sections) + "}";
}

/// The successful login reply with these extra sections.
inline std::string loginReply(const std::string& sections = "")
{
    return reply(std::string(kPlayer) + (sections.empty() ? "" : "," + sections));
}

/// The start-up on a headless Director with a scripted transport and host: the host reports a device,
/// a Facebook token when `storedToken` is set, and takes Facebook logins; the lobby is the registry's.
class StartUp : public ::testing::Test {
protected:
    explicit StartUp(engine::Size frame = { 1136, 640 })
        : harness(frame)
    {
    }

    void SetUp() override
    {
        ServerUrl::set(kServer);
        ProtocolLog::setSink([this](const std::string& line) { harness.logged.push_back(line); });
        harness.services().locale().setLanguageCode("en");
        harness.services().urlOpener().setHandler([](const std::string&) { return true; });
        for (const char* method : { "getAndroidID", "getDeviceID", "getDeviceModel", "getOSVersion",
                 "getBundleID", "getDeviceInfo" }) {
            host.offerString(method,
                std::string(method) == "getBundleID"          ? "com.corvane.Pellamor"
                    : std::string(method) == "getDeviceModel" ? "Pixel 7"
                                                              : std::string(method).substr(3) + "-1");
        }
        host.offerVoid("loginFacebook", "()V");
        NativeHelper::setHost(&host);
        NativeHelper::setServices(&harness.services());
        ProcessExit::setHandler([this](int status) { exits.push_back(status); });
        StaticVars::eventData.reset();
        StaticVars::promotionDataList.reset();
        // The start-up ends where the lobby begins: a stand-in names the lobby it hands over to.
        ScreenRegistry::scenes().lobby = [] {
            return StandInScreen::scene("Lobby");
        };
    }

    void TearDown() override
    {
        harness.driver.director().end();
        NativeHelper::reset();
        ProcessExit::setHandler({});
        StaticVars::eventData.reset();
        StaticVars::promotionDataList.reset();
        ServerUrl::reset();
    }

    /// The Facebook token the host has stored from an earlier sign-in.
    void storeFacebookToken(const std::string& token) { host.offerString("getAccessToken", token); }

    /// Runs a new loading scene and lets it send its server check.
    LoadingScene* start(bool autoLogin = true)
    {
        harness.driver.runScene(LoadingScene::scene(autoLogin));
        return loading();
    }

    /// The loading scene on the stage, or null.
    LoadingScene* loading() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene && scene->getChildCount()
            ? dynamic_cast<LoadingScene*>(scene->getChildren().front().get())
            : nullptr;
    }

    /// The role of the stand-in on the stage ("Lobby"), or empty.
    std::string standIn() const
    {
        engine::Scene* scene = harness.driver.scene();
        auto* screen = scene && scene->getChildCount()
            ? dynamic_cast<StandInScreen*>(scene->getChildren().front().get())
            : nullptr;
        return screen ? screen->role() : std::string();
    }

    /// Answers the oldest waiting request to this path and runs a frame so its reply is handled.
    void answer(const std::string& path, long status, const std::string& body)
    {
        ASSERT_TRUE(harness.transport->reply(path, status, body)) << "no request to " << path << " waits";
        harness.driver.advanceFrames(1);
    }

    /// Ends the oldest waiting request to this path without a reply.
    void failRequest(const std::string& path)
    {
        ASSERT_TRUE(harness.transport->fail(path, "connection refused")) << "no request to " << path;
        harness.driver.advanceFrames(1);
    }

    /// Answers the server check with nothing to show: the login step follows.
    void passServerCheck() { answer("checkMaintenanceData", 200, kOk); }

    /// Logs in as a guest through the button and answers the login with this reply.
    void guestLogin(const std::string& loginBody = loginReply())
    {
        ASSERT_TRUE(harness.driver.tap("guest"));
        answer("loginUser", 200, loginBody);
    }

    /// How many requests were sent to a path.
    int sentTo(const std::string& path) const
    {
        int count = 0;
        for (const auto& transfer : harness.transport->sent()) {
            count += transfer.url.find(path) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    /// Whether a request to this path is waiting.
    bool waiting(const std::string& path) const
    {
        for (const auto& transfer : harness.transport->waiting()) {
            if (transfer.url.find(path) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// The field text of the last enciphered request to a path (from the query, else the body).
    std::string fieldsSentTo(const std::string& path) const
    {
        for (auto it = harness.transport->sent().rbegin(); it != harness.transport->sent().rend(); ++it) {
            if (it->url.find(path) == std::string::npos) {
                continue;
            }
            const std::string& carrier = it->body.empty() ? it->url : it->body;
            const std::string::size_type equals = carrier.rfind('=');
            return EncryptUtil::base64_decode(EncryptUtil::Decrypt(carrier.substr(equals + 1)));
        }
        return "<not sent>";
    }

    /// The popup's title and message on the stage ("" when none shows).
    std::string popupText() const
    {
        engine::Node* title = harness.driver.find("popup/panel/title");
        engine::Node* message = harness.driver.find("popup/panel/message");
        auto* titleLabel = dynamic_cast<engine::Label*>(title);
        auto* messageLabel = dynamic_cast<engine::Label*>(message);
        return titleLabel && messageLabel ? titleLabel->getText() + "|" + messageLabel->getText() : "";
    }

    /// Taps a popup button ("yes" or "no") and lets its step run.
    void tapPopup(const std::string& button)
    {
        ASSERT_TRUE(harness.driver.tap("popup/panel/" + button)) << "no popup button " << button;
        harness.driver.advanceFrames(1);
    }

    /// Whether the login choice shows.
    bool loginChoiceShown() const { return harness.driver.find("guest") && harness.driver.find("facebook"); }

    screentest::ScreenHarness harness;
    hosttest::FakeHostBridge host;
    std::vector<int> exits;
};

} // namespace lobbytest
