// Every shop tab built and drawn off-screen at several phone sizes: nothing may be missing and the
// panel must lie on the screen.

#include "../app/PhoneSizes.h"
#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"
#include "meta/ShopLayer.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShopLayer, EveryTabBuildsAndDrawsAtPhoneSizes)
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
        auto scene = makeScene<Common>();
        harness.driver.runScene(scene);
        auto* screen = static_cast<Common*>(scene->getChildren().front().get());
        for (int tab = 1; tab <= 4; ++tab) {
            SCOPED_TRACE(tab);
            ShopLayer* shop
                = ShopLayer::open(*screen, static_cast<ShopTab>(tab), nullptr, Common::kPopupZOrder);
            ASSERT_NE(shop, nullptr);
            harness.driver.advance(0.5);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/shop.png"));
            const engine::Node* panel = harness.driver.find("ShopLayer/content/panel");
            ASSERT_NE(panel, nullptr);
            const engine::Size window = harness.driver.director().getWindowSize();
            const engine::Vec2 low = panel->localToWorld(engine::Vec2());
            const engine::Vec2 high = panel->localToWorld(
                engine::Vec2(panel->getContentSize().width, panel->getContentSize().height));
            EXPECT_GE(low.x, -0.5f);
            EXPECT_LE(high.x, window.width + 0.5f);
            EXPECT_GE(low.y, -0.5f);
            EXPECT_LE(high.y, window.height + 0.5f);
            shop->removeFromParent();
        }
        EXPECT_FALSE(harness.logContains("Missing asset"));
        UserData::resetInstance();
    }
}

} // namespace
