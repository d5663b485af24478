// Every shop tab built and drawn off-screen at every sweep size: nothing may be missing, the panel
// must lie on the screen and every button a player could tap must be reachable.

#include "../app/ScreenSweep.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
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
    screentest::forEachSize(screentest::kSweepSizes, [](screentest::ScreenHarness& harness, const auto&) {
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
            screentest::expectOnScreen(harness.driver.find("ShopLayer/content/panel"), "shop panel");
            screentest::expectTappablesReachable(harness.driver, shop, "shop tab " + std::to_string(tab));
            shop->removeFromParent();
        }
        EXPECT_FALSE(harness.logContains("Missing asset"));
        UserData::resetInstance();
    });
}

} // namespace
