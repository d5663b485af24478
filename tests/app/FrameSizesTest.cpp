#include "ScreenTestSupport.h"

#include "app/Common.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/SceneFactory.h"
#include "app/ServerRequest.h"
#include "app/StatusPanel.h"
#include "compose/GameApp.h"
#include "engine/backend/SdlRenderer.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The frame's pieces at the phone sizes the game meets, drawn off-screen: the status panel, the busy
// indicator and an alert over them. Fails on a crash, a sanitizer report or a missing asset.
TEST(FrameSizes, StatusPanelIndicatorAndAlertDrawAtEveryPhoneSize)
{
    struct Case {
        engine::Size frame;
        std::optional<engine::Rect> safe; // in design points
    };
    const Case cases[] = {
        { { 1136, 640 }, std::nullopt },
        { { 2400, 1080 }, engine::Rect(60, 0, 1362.2f, 640) }, // a notch on the left
        { { 2048, 1536 }, std::nullopt }, // 4:3
        { { 1920, 1080 }, std::nullopt }, // 16:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        screentest::ScreenHarness harness(c.frame, GameApp::designSizeFor(c.frame));
        ProtocolLog::setSink([](const std::string&) {});
        harness.driver.director().setSafeArea(c.safe);
        std::shared_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(
            static_cast<int>(c.frame.width), static_cast<int>(c.frame.height));
        ASSERT_NE(renderer, nullptr);

        StatusPanel::resetShared();
        UserData::resetInstance();
        auto scene = makeScene<Common>();
        auto* screen = static_cast<Common*>(scene->getChildren().front().get());
        screen->addChild(engine::RefPtr<engine::Node>(StatusPanel::shared()), 10);
        harness.driver.runScene(scene);
        screen->startIndicator();
        screen->showAlert("Title", "A message\non two lines.", {}, true, true);
        harness.driver.advance(0.5);
        // One drawn frame once the alert has popped in.
        harness.driver.director().setRenderer(renderer);
        harness.driver.advanceFrames(1);

        const engine::Rgba centre
            = renderer->pixelAt(static_cast<int>(c.frame.width / 2), static_cast<int>(c.frame.height / 2));
        EXPECT_GT(centre.a, 0) << "something is drawn in the middle";
        EXPECT_FALSE(harness.logContains("Missing asset"));
    }
}

// The envelope on a real screen: a failed request shows the standard connection alert on it (icon on,
// left open on the tap) and the indicator goes; the alert's button runs the handler's callback.
TEST(FrameEnvelope, AFailedRequestShowsTheConnectionAlertOnTheScreen)
{
    screentest::ScreenHarness harness;
    ProtocolLog::setSink([](const std::string&) {});
    auto scene = makeScene<Common>();
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    harness.driver.runScene(scene);
    int restarts = 0;
    ASSERT_TRUE(screen->sendRequest(ServerRequest::create(ServerEndpoint::ResetBonusTime, "7"),
        ReplyPolicy::alerted([&restarts] { ++restarts; }).needingUser(),
        [](ResponsePacket&) { return AfterSuccess::StopIndicator; }));
    EXPECT_NE(screen->indicator, nullptr);
    ASSERT_TRUE(harness.transport->reply("resetBonusTime", 500, "<html>down</html>"));
    harness.driver.advanceFrames(1);
    EXPECT_TRUE(harness.logContains("Error 500 in request"));
    EXPECT_EQ(screen->indicator, nullptr);

    engine::Node* popup = screen->childNamed("popup");
    ASSERT_NE(popup, nullptr);
    engine::Node* panel = popup->childNamed("panel");
    EXPECT_NE(panel->childNamed("icon"), nullptr);
    harness.driver.advance(0.5);
    harness.driver.tap(panel->childNamed("yes"));
    harness.driver.tap(panel->childNamed("yes"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(screen->childNamed("popup"), popup) << "left open for a callback that replaces the scene";
}

} // namespace
