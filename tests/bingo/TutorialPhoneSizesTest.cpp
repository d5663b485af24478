// The tutorial built and drawn off-screen at several phone sizes, at its first board and at the
// power-item step: nothing may be missing and the card, the power button and the popup lie on the
// screen.

#include "../app/PhoneSizes.h"
#include "../app/ScreenTestSupport.h"

#include "bingo/TutorialScene.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void expectOnScreen(const engine::Node* node, const engine::Size& window)
{
    ASSERT_NE(node, nullptr);
    const engine::Vec2 low = node->localToWorld(engine::Vec2());
    const engine::Vec2 high
        = node->localToWorld(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
    EXPECT_GE(low.x, -0.5f);
    EXPECT_LE(high.x, window.width + 0.5f);
    EXPECT_GE(low.y, -0.5f);
    EXPECT_LE(high.y, window.height + 0.5f);
}

TEST(TutorialScene, BuildsAndDrawsAtPhoneSizes)
{
    GameStateGuard guard; // puts the protocol log and the profile back, however the test ends
    ProtocolLog::setSink([](const std::string&) {});
    for (const screentest::PhoneSize& size : screentest::kPhoneSizes) {
        SCOPED_TRACE(size.frame.width);
        screentest::ScreenHarness harness(size.frame);
        const engine::Size design = GameApp::designSizeFor(size.frame);
        harness.driver.director().setDesignResolution(
            design.width, design.height, engine::FitPolicy::NoBorder);
        harness.driver.director().setSafeArea(size.safe);
        UserData::resetInstance();
        auto scene = TutorialScene::scene();
        ASSERT_NE(scene, nullptr);
        auto* tutorial = static_cast<TutorialScene*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
        harness.driver.advance(0.9);
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/tutorial0.png"));
        const engine::Size window = harness.driver.director().getWindowSize();
        expectOnScreen(harness.driver.find("patternsBoard"), window);
        ASSERT_TRUE(harness.driver.tap("patternsBoard/Continue"));
        for (int cell : { 2, 8, 15 }) {
            harness.driver.advance(0.3);
            ASSERT_TRUE(harness.driver.tap(tutorial->card()->cell(cell)));
        }
        harness.driver.advance(0.5);
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/tutorial4.png"));
        expectOnScreen(tutorial->card(), window);
        expectOnScreen(tutorial->powerButton(), window);
        expectOnScreen(tutorial->popup(), window);
        EXPECT_FALSE(harness.logContains("Missing asset"));
        UserData::resetInstance();
    }
}

} // namespace
