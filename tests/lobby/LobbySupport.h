#pragma once

#include "../app/ScreenTestSupport.h"
#include "../host/FakeHostBridge.h"

#include "app/ScreenRegistry.h"
#include "compose/GameApp.h"
#include "data/StaticVars.h"
#include "engine/core/Scene.h"
#include "host/NativeHelper.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {

/// A reply of the server with a player record and optional extra sections.
inline std::string reply(int chips, int bonusDate, int status = 0, int userId = 7)
{
    return R"({"result_packet":{"status":)" + std::to_string(status) + R"(},"user_packet":{"user_id":")"
        + std::to_string(userId) + R"(","level":"4","exp":"10","max_exp":"100","chips":")"
        + std::to_string(chips) + R"(","bonus_date":")" + std::to_string(bonusDate) + R"("}})";
}

/// The field text a sent request carries in its one enciphered parameter.
inline std::string sentFields(const std::string& url)
{
    const std::size_t equals = url.rfind('=');
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(url.substr(equals + 1)));
}

/// A headless lobby with a fresh profile (player 7, level 4, 50 chips, the tutorial done, the bonus
/// counting down), a recording host, and registry entries that record what the lobby opens instead of
/// opening the other screens.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override { fresh({ 1136, 640 }); }

    void TearDown() override
    {
        NativeHelper::reset();
        harness.reset();
    }

    // A new run at a frame size (tests that loop over sizes call it again).
    void fresh(engine::Size frame)
    {
        ScreenRegistry::reset();
        NativeHelper::reset();
        UserData::resetInstance();
        harness.reset();
        harness = std::make_unique<screentest::ScreenHarness>(frame);
        const engine::Size design = GameApp::designSizeFor(frame);
        harness->driver.director().setDesignResolution(
            design.width, design.height, engine::FitPolicy::NoBorder);
        host.calls.clear();
        NativeHelper::setHost(&host);
        NativeHelper::setServices(&harness->services());
        UserData& profile = *UserData::getInstance();
        profile.playerData.userId = 7;
        profile.playerData.level = 4;
        profile.playerData.chips = 50;
        profile.playerData.bonusDate = 3600;
        profile.clockMark = screentest::kStart;
        StaticVars::newTheme = 0;
        StaticVars::currentTheme = 0;
        StaticVars::tutorialState = 0;
        harness->store().setBool("didTutorial", true);
        cardSelects.clear();
        events = 0;
        ScreenRegistry::scenes().cardSelect = [this](int theme) {
            cardSelects.push_back(theme);
            auto scene = engine::Scene::create();
            scene->setName("cardSelect");
            return scene;
        };
        ScreenRegistry::flows().lobbyEvent = [this](Common&) {
            ++events;
        };
    }

    /// Builds a lobby and runs it; the lobby on the stage.
    MainScene* runLobby()
    {
        auto scene = MainScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) {
            return nullptr;
        }
        harness->driver.runScene(scene);
        harness->driver.advanceFrames(1);
        return static_cast<MainScene*>(scene->getChildren().front().get());
    }

    /// The requests sent so far to an endpoint.
    std::vector<std::string> sentTo(const std::string& path) const
    {
        std::vector<std::string> urls;
        for (const auto& transfer : harness->transport->sent()) {
            if (transfer.url.find(path) != std::string::npos) {
                urls.push_back(transfer.url);
            }
        }
        return urls;
    }

    std::unique_ptr<screentest::ScreenHarness> harness;
    hosttest::FakeHostBridge host;
    std::vector<int> cardSelects;
    int events = 0;
};

} // namespace lobbytest
