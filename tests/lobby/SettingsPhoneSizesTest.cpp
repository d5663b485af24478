// The settings popup and each of its dialogs built and drawn off-screen at every sweep size: nothing
// may be missing, every panel must lie on the screen, and the buttons of the popup on top must all
// be reachable (a dialog's close button under the settings would fail here).

#include "app/ScreenSweep.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "engine/render/Screenshot.h"
#include "lobby/SettingsLayer.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SettingsLayer, ThePopupAndItsDialogsBuildAndDrawAtPhoneSizes)
{
    GameStateGuard guard; // puts the protocol log and the profile back, however the test ends
    ProtocolLog::setSink([](const std::string&) {});
    screentest::forEachSize(screentest::kSweepSizes, [](screentest::ScreenHarness& harness, const auto&) {
        for (const char* dialog : { "", "restore", "deleteData" }) {
            SCOPED_TRACE(*dialog ? dialog : "settings");
            UserData::resetInstance();
            UserData::getInstance()->playerData.facebookId = "1020";
            UserData::getInstance()->playerData.appleUser = "a.user";
            auto scene = makeScene<Common>();
            harness.driver.runScene(scene);
            auto* screen = static_cast<Common*>(scene->getChildren().front().get());
            auto layer = SettingsLayer::create(nullptr);
            ASSERT_NE(layer, nullptr);
            layer->setName("SettingsLayer");
            screen->addChild(layer, Common::kPopupZOrder);
            if (std::string(dialog) == "restore") {
                layer->showRestore();
            } else if (std::string(dialog) == "deleteData") {
                layer->showDeleteConfirm();
            }
            harness.driver.advance(0.5);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/settings.png"));
            screentest::expectOnScreen(harness.driver.find("SettingsLayer/content/panel"), "settings panel");
            engine::Node* top = *dialog ? harness.driver.find(dialog) : harness.driver.find("SettingsLayer/content/panel");
            if (*dialog) {
                screentest::expectOnScreen(harness.driver.find(std::string(dialog) + "/panel"), "dialog panel");
            }
            screentest::expectTappablesReachable(harness.driver, top, *dialog ? dialog : "settings");
            EXPECT_FALSE(harness.logContains("Missing asset"));
        }
        UserData::resetInstance();
    });
}

} // namespace
