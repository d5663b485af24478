// The tutorial built and drawn off-screen at every sweep size, at its first board and at the
// power-item step: nothing may be missing, the card, the power button and the popup lie on the
// screen, and the buttons of each step are reachable.

#include "../app/ScreenSweep.h"

#include "bingo/TutorialScene.h"
#include "engine/render/Screenshot.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TutorialScene, BuildsAndDrawsAtPhoneSizes)
{
    GameStateGuard guard; // puts the protocol log and the profile back, however the test ends
    ProtocolLog::setSink([](const std::string&) {});
    screentest::forEachSize(screentest::kSweepSizes, [](screentest::ScreenHarness& harness, const auto&) {
        UserData::resetInstance();
        auto scene = TutorialScene::scene();
        ASSERT_NE(scene, nullptr);
        auto* tutorial = static_cast<TutorialScene*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
        harness.driver.advance(0.9);
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/tutorial0.png"));
        screentest::expectOnScreen(harness.driver.find("patternsBoard"), "patterns board");
        screentest::expectTappablesReachable(harness.driver, harness.driver.find("patternsBoard"), "patterns board");
        ASSERT_TRUE(harness.driver.tap("patternsBoard/Continue"));
        for (int cell : { 2, 8, 15 }) {
            harness.driver.advance(0.3);
            ASSERT_TRUE(harness.driver.tap(tutorial->card()->cell(cell)));
        }
        harness.driver.advance(0.5);
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/tutorial4.png"));
        screentest::expectOnScreen(tutorial->card(), "card");
        screentest::expectOnScreen(tutorial->powerButton(), "power button");
        screentest::expectOnScreen(tutorial->popup(), "popup");
        // The step's one button is where a player can tap it.
        screentest::expectTappablesReachable(harness.driver, tutorial->powerButton(), "power step");
        EXPECT_FALSE(harness.logContains("Missing asset"));
        UserData::resetInstance();
    });
}

} // namespace
