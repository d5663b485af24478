#pragma once

#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "data/StaticVars.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roundflow {

/// A reply of the server with a player record (user id, chips, keys, ...) and optional extra sections.
inline std::string reply(int userId, const std::string& rest = "", int status = 0)
{
    return R"({"result_packet":{"status":)" + std::to_string(status) + R"(},"user_packet":{"user_id":")"
        + std::to_string(userId) + R"(","level":"4","exp":"10","max_exp":"100","chips":"50","keys":"3"})"
        + rest + "}";
}

/// The field text a sent request carries in its one enciphered parameter.
inline std::string sentFields(const std::string& url)
{
    const std::size_t equals = url.rfind('=');
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(url.substr(equals + 1)));
}

/// A headless run with a fresh profile and recording hand-overs: every scene the flow hands over to
/// is an empty scene whose name says which it is.
class RoundFlowTest : public ::testing::Test {
protected:
    // Tests that run cases in a loop call SetUp and TearDown again; a new run replaces the old one.
    void SetUp() override
    {
        UserData::resetInstance();
        harness.reset();
        harness = std::make_unique<screentest::ScreenHarness>();
        UserData::resetInstance();
        UserData& profile = *UserData::getInstance();
        profile.playerData.userId = 7;
        profile.playerData.level = 4;
        profile.playerData.exp = 10;
        profile.playerData.maxExp = 100;
        profile.playerData.chips = 50;
        profile.playerData.keys = 3;
        profile.config.round = 4242;
        profile.initRewardData();
        StaticVars::newTheme = 0;
        StaticVars::tutorialState = 0;
        StaticVars::currentTheme = 0;
        ScreenRegistry::reset();
        ScreenRegistry::Scenes& scenes = ScreenRegistry::scenes();
        scenes.lobby = [] {
            return marked("lobby");
        };
        scenes.loading = [](bool) {
            return marked("loading");
        };
        scenes.tutorial = [] {
            return marked("tutorial");
        };
        scenes.round = [this](int theme, int cards) {
            roundStarted = { theme, cards, harness->driver.time() };
            return marked("round");
        };
        ScreenRegistry::popups().shop
            = [this](engine::Node&, int, int tab, ScreenRegistry::Callback onClose) {
                  shopTabs.push_back(tab);
                  closeShop = std::move(onClose);
                  return nullptr;
              };
    }

    void TearDown() override
    {
        harness.reset();
    }

    static engine::RefPtr<engine::Scene> marked(const std::string& name)
    {
        auto scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }

    /// Runs a screen alone in a scene and returns it.
    template <typename Screen> Screen* run(engine::RefPtr<Screen> screen)
    {
        auto scene = engine::Scene::create();
        scene->addChild(screen, 0);
        harness->driver.runScene(scene);
        return screen.get();
    }

    /// The name of the running scene once fades are over.
    std::string runningScene()
    {
        harness->driver.advance(1.2);
        return harness->driver.scene() ? harness->driver.scene()->getName() : "";
    }

    struct RoundStart {
        int theme = -1;
        int cards = 0;
        double at = 0;
    };

    std::unique_ptr<screentest::ScreenHarness> harness;
    RoundStart roundStarted;
    std::vector<int> shopTabs;
    std::function<void()> closeShop;
};

} // namespace roundflow
