// The lobby's popups (event, promotion, Facebook connect, the social popup on each tab) built and
// drawn off-screen at several phone sizes: nothing may be missing, every panel lies on the screen and
// the event's dim layer covers the whole window, notch included.

#include "../app/ScreenSweep.h"
#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "compose/GameApp.h"
#include "data/StaticVars.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "host/NativeHelper.h"
#include "lobby/LobbyEvents.h"
#include "meta/SocialLayer.h"
#include "profile/UserData.h"
#include "protocol/EventData.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The one friend has id 2, and the gift in the inbox below comes from the same id.
constexpr const char* kFriends = R"({"result_packet":{"status":0,"message":""},"friend_packet":[
    {"facebook_id":"2","first_name":"Maya","last_name":"Lindqvist","level":"7","picture":""}]})";
constexpr const char* kInbox = R"({"result_packet":{"status":0,"message":""},"inbox_packet":[
    {"id":"1","from":"2","type":"gift","facebook_name":"Maya Lindqvist","facebook_pic":""}]})";

// Hands the body straight to the layer's completion handler with status 200, bypassing the
// transport, so no request has to be waiting. The flag picks the inbox handler or the friend list
// handler.
void answer(SocialLayer& layer, const char* body, bool inbox)
{
    auto response = engine::makeRef<engine::HttpResponse>(nullptr, true, 200, body, "");
    if (inbox) {
        layer.onHttpRequestCompleted_GetInbox(nullptr, response.get());
    } else {
        layer.onHttpRequestCompleted_GetFriendList(nullptr, response.get());
    }
}

TEST(LobbyPopups, EveryPopupBuildsAndDrawsAtPhoneSizes)
{
    GameStateGuard guard; // puts the protocol log and the profile back, however the test ends
    ProtocolLog::setSink([](const std::string&) {});
    screentest::forEachSize(screentest::kSweepSizes, [](screentest::ScreenHarness& harness, const auto&) {
        // NativeHelper is static while each size has a harness of its own, so it is pointed at
        // this harness's services before anything is built.
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        UserData::resetInstance();
        const std::string folder = harness.directory + "/images/";
        ASSERT_TRUE(engine::FileSystem::createDirectories(folder));
        // The files keep the names that end the picture URLs below, as the popups look them up by
        // that name.
        for (const char* file : { "event_sample.png", "promotion_sample.png" }) {
            ASSERT_TRUE(engine::FileSystem::writeFile(folder + file,
                *engine::FileSystem::readFile(std::string(PELLAMOR_ASSET_DIR) + "/images/Samples/" + file)));
        }
        EventData event;
        event.id = 1;
        event.picture = "https://pics.test/event_sample.png";
        // One product, one name and one position make exactly one buy button.
        event.productIds = { "p1" };
        event.buttonNames = { "btn_event_buy1.png" };
        event.buttonPositions = { { 230, 70 } };
        StaticVars::eventData = std::make_shared<EventData>(event);
        EventData promotion;
        promotion.picture = "https://pics.test/promotion_sample.png";
        // Status 2 gives the promotion a popup, not a More Games button.
        promotion.status = 2;
        StaticVars::promotionDataList
            = std::make_shared<std::vector<EventData>>(std::vector<EventData> { promotion });

        auto scene = makeScene<Common>();
        harness.driver.runScene(scene);
        auto* lobby = static_cast<Common*>(scene->getChildren().front().get());
        const engine::Size window = harness.driver.director().getWindowSize();
        auto events = std::make_unique<LobbyEvents>(*lobby);
        auto socialButton = engine::Button::create("images/CommonImages/btn_close.png");

        // All three popups are opened over one another for a single picture. The profile was just
        // reset and has no Facebook id, so the social button leads to the connect popup.
        events->showEvent();
        events->showPromotion();
        events->menuActionSocial(*socialButton, nullptr);
        harness.driver.advance(0.5);
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/offers.png"));
        const engine::Node* dim = harness.driver.find("eventPopup");
        ASSERT_NE(dim, nullptr);
        // Both edges are measured in world coordinates, where the layer has to run from 0 to the
        // window's full width, within half a unit.
        EXPECT_NEAR(dim->localToWorld(engine::Vec2()).x, 0, 0.5f);
        EXPECT_NEAR(dim->localToWorld(engine::Vec2(dim->getContentSize().width, 0)).x, window.width, 0.5f);
        screentest::expectOnScreen(harness.driver.find("eventPopup/picture"), "event");
        screentest::expectOnScreen(harness.driver.find("promotionPopup0/picture"), "promotion");
        screentest::expectOnScreen(harness.driver.find("facebookConnect/panel"), "connect");
        // The popup on top has every button within reach; then each under it, as the one above goes.
        for (const char* popup : { "eventPopup", "facebookConnect", "promotionPopup0" }) {
            // The list runs from front to back, which is not the order of opening: the connect
            // popup was opened last but lies under the event.
            engine::Node* shown = harness.driver.find(popup);
            screentest::expectTappablesReachable(harness.driver, shown, popup);
            if (shown) {
                shown->removeFromParent();
            }
        }
        // The offers are done, so LobbyEvents goes before the social popup is put on the same
        // lobby.
        events.reset();

        auto social = SocialLayer::create(nullptr);
        ASSERT_NE(social, nullptr);
        // The name given here is the first part of the path by which the panel is found below.
        lobby->addChild(social, Common::kPopupZOrder, "SocialLayer");
        // The friend list is answered once, before the first tab is shown. The inbox gets its
        // answer only after refreshTab has switched to it, so the message arrives on the open tab.
        answer(*social, kFriends, false);
        for (SocialTab tab : { SocialTab::Friends, SocialTab::Invite, SocialTab::Inbox }) {
            SCOPED_TRACE(static_cast<int>(tab));
            social->refreshTab(tab);
            if (tab == SocialTab::Inbox) {
                answer(*social, kInbox, true);
            }
            harness.driver.advance(0.5);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/social.png"));
            screentest::expectOnScreen(harness.driver.find("SocialLayer/content/panel"), "social panel");
            screentest::expectTappablesReachable(harness.driver, social.get(), "social tab");
        }
        // Checked last, when the offers and all the tabs have been drawn, so a picture missing
        // from any of them is noticed.
        EXPECT_FALSE(harness.logContains("Missing asset"));
        // These statics outlive the harness, so they are cleared at the end of each size while it
        // still exists, and the next size starts without this one's event, promotion or services.
        StaticVars::eventData = nullptr;
        StaticVars::promotionDataList = nullptr;
        NativeHelper::reset();
        UserData::resetInstance();
    });
}

} // namespace
