#include "app/ScreenRegistry.h"

#include "ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "bingo/GameScene.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screentest::ScreenHarness;

// Gives a plain scene a name, so a test can tell by getName() which factory supplied the running
// scene.
engine::RefPtr<engine::Scene> named(const std::string& name)
{
    auto scene = makeScene<Common>();
    scene->setName(name);
    return scene;
}

// A test's replacements all go with one reset, and the game's own screens come back.
TEST(ScreenRegistry, OneResetPutsEveryReplacedEntryBack)
{
    ScreenHarness harness;
    ScreenRegistry::scenes().lobby = [] {
        return named("marked lobby");
    };
    // Returning null makes the later check meaningful: a shop that is not null can only come from
    // the restored entry.
    ScreenRegistry::popups().shop = [](engine::Node&, int, int, ScreenRegistry::Callback) {
        return nullptr;
    };
    ScreenRegistry::setRoundCheck([] { return true; });
    ASSERT_EQ(ScreenRegistry::scenes().lobby()->getName(), "marked lobby");

    ScreenRegistry::reset();
    auto lobby = ScreenRegistry::scenes().lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(lobby->getName(), "marked lobby");
    EXPECT_FALSE(ScreenRegistry::roundInProgress()) << "the round check follows the stage again";
    // The popup is attached to a child of a running scene, so one has to be on the stage before
    // the shop is opened.
    auto screen = makeScene<Common>();
    harness.driver.runScene(screen);
    engine::Node& parent = *screen->getChildren().front();
    engine::Node* shop = ScreenRegistry::popups().shop(parent, Common::kPopupZOrder, 2, nullptr);
    ASSERT_NE(shop, nullptr) << "the game's shop opens again";
    EXPECT_EQ(shop->getParent(), &parent);
    EXPECT_EQ(shop->getZOrder(), Common::kPopupZOrder);
}

// Going back to the start-up logs in again, at once: no fade keeps the old screen up.
TEST(ScreenRegistry, RestartingTheStartUpReplacesTheSceneAtOnceWithALogin)
{
    ScreenHarness harness;
    harness.driver.runScene(named("before"));
    std::vector<bool> autoLogins;
    ScreenRegistry::scenes().loading = [&](bool autoLogin) {
        autoLogins.push_back(autoLogin);
        return named("loading");
    };
    ScreenRegistry::restartStartUp();
    // A single frame, 1/60 second at the harness's default step, must be enough; with a fade
    // "before" would still be the running scene.
    harness.driver.advanceFrames(1);
    // Comparing the whole list checks both that the factory ran exactly once and that it was asked
    // to log in.
    EXPECT_EQ(autoLogins, std::vector<bool> { true });
    ASSERT_NE(harness.driver.scene(), nullptr);
    EXPECT_EQ(harness.driver.scene()->getName(), "loading");
    ScreenRegistry::reset();
}

// "Is a round on?" is asked of the running scene: the round on the stage, and nothing else.
TEST(ScreenRegistry, ARoundIsOnExactlyWhileTheRunningSceneHoldsTheRound)
{
    ScreenHarness harness;
    ScreenRegistry::reset();
    EXPECT_FALSE(ScreenRegistry::roundInProgress()) << "no scene";
    harness.driver.runScene(named("card selection"));
    EXPECT_FALSE(ScreenRegistry::roundInProgress());
    auto round = GameScene::scene(1, 2);
    ASSERT_NE(round, nullptr);
    harness.driver.runScene(round);
    EXPECT_TRUE(ScreenRegistry::roundInProgress());
    // Nothing ends the round explicitly; putting another scene on the stage must be enough to turn
    // the answer to false.
    harness.driver.runScene(named("lobby"));
    EXPECT_FALSE(ScreenRegistry::roundInProgress());
}

} // namespace
