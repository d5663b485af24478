/*
 * Drives LobbyEvents against a scripted HTTP transport and a fake native host to check the event
 * check, the event and promotion popups, event purchases and the social button. A test calls
 * LobbyEvents or taps a node, answers through the harness transport or a NativeHelper callback,
 * advances the driver and then looks nodes up by path. The check's answer lands in
 * StaticVars::eventData, which showEvent reads, while promotions come from
 * StaticVars::promotionDataList. These, the profile, NativeHelper and the ScreenRegistry entries
 * are static, so the fixture sets them up before each test.
 */
#include "../app/ScreenTestSupport.h"
#include "../host/FakeHostBridge.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "data/StaticVars.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "lobby/EventPopup.h"
#include "lobby/FacebookConnectPopup.h"
#include "lobby/LobbyEvents.h"
#include "lobby/MoreGamesColumn.h"
#include "profile/UserData.h"
#include "protocol/EventData.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A picture is found on the device by the last part of its URL: offers/one.png on this site is
// looked up as images/one.png, the folder storePicture fills.
constexpr const char* kPictureSite = "https://pics.test/offers/";

// The status decides where a promotion appears: 1 gives a More Games button, 2 a popup and 3 both.
EventData promotion(const std::string& file, int status, const std::string& url = "https://games.test/slots")
{
    EventData data;
    data.picture = kPictureSite + file;
    data.url = url;
    data.status = status;
    return data;
}

// The id travels as a JSON string. The text in lists is spliced in right after the picture's
// closing quote, so it has to begin with a comma; left empty, the event has no buttons.
std::string eventReply(int id, const std::string& picture, const std::string& lists = "")
{
    return R"({"result_packet":{"status":0,"message":""},"event_notice":{"id":")" + std::to_string(id)
        + R"(","picture":")" + kPictureSite + picture + "\"" + lists + "}}";
}

// Three parallel lists, where entry i of each describes button i: button 0 sells chips100 at (200,
// 70) with btn_event_buy1.png. The leading comma is needed by eventReply.
const std::string kTwoButtons
    = R"(,"product_id":["com.corvane.pellamor.iap.chips100","com.corvane.pellamor.iap.chips500"],
    "button_position":[{"x":200,"y":70},{"x":560,"y":70}],"button_name":["btn_event_buy1.png","btn_event_buy2.png"])";

class LobbyEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        // This id comes back in the query of the event check, with its capital P kept.
        host.offerString("getBundleID", "com.corvane.Pellamor");
        // The signature takes a string and an int: the product id and the user id, 7 for the
        // player below.
        host.offerVoid("purchaseProduct", "(Ljava/lang/String;I)V");
        host.offerVoid("loginFacebook", "()V");
        NativeHelper::setHost(&host);
        // Accepts each URL without opening anything; openedUrls() still records it.
        harness.services().urlOpener().setHandler([](const std::string&) { return true; });
        // No facebook_id is given, so the social button treats this player as a guest until a test
        // receives one.
        receive(R"("user_id":"7","chips":"20")");
        StaticVars::eventData = nullptr;
        StaticVars::promotionDataList = std::make_shared<std::vector<EventData>>();
        // Starting over shows up as a request for the loading scene with auto login, so that is
        // what restarts counts. An empty Common scene is returned to give the driver something to
        // run.
        ScreenRegistry::scenes().loading = [this](bool autoLogin) {
            restarts += autoLogin ? 1 : 0;
            return makeScene<Common>();
        };
        // Keeps the close callback instead of building the social popup, so a test can close it by
        // calling the stored function.
        ScreenRegistry::popups().social = [this](engine::Node&, ScreenRegistry::Callback onClose) {
            socialCloses.push_back(std::move(onClose));
            return nullptr;
        };
        auto scene = makeScene<Common>();
        // The layer is the scene's first child. This plain pointer owns nothing; the scene keeps
        // the layer alive.
        lobby = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
        events = std::make_unique<LobbyEvents>(*lobby);
    }

    void TearDown() override
    {
        // LobbyEvents was built on the lobby layer, so it goes first, while the scene and the
        // harness still exist.
        events.reset();
        StaticVars::eventData = nullptr;
        StaticVars::promotionDataList = nullptr;
        NativeHelper::reset();
    }

    // Takes the inner fields of a user_packet without their braces and passes them through
    // ResponsePacket, so the profile changes the way it does on a server reply.
    void receive(const std::string& user)
    {
        auto packet
            = ResponsePacket::create(R"({"result_packet":{"status":0},"user_packet":{)" + user + "}}");
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }

    /// Puts a picture on the device under the name a URL of the picture site gives.
    void storePicture(const std::string& file, const char* asset = "images/Samples/promotion_sample.png")
    {
        const std::string folder = harness.directory + "/images/";
        ASSERT_TRUE(engine::FileSystem::createDirectories(folder));
        ASSERT_TRUE(engine::FileSystem::writeFile(folder + file, pictureBytes(asset)));
    }

    // The result of readFile is dereferenced directly, so asset must name an existing file below
    // the asset directory.
    static std::string pictureBytes(const char* asset)
    {
        return *engine::FileSystem::readFile(std::string(PELLAMOR_ASSET_DIR) + "/" + asset);
    }

    /// Taps the event button: the check goes out and is answered.
    void checkEvent(long status, const std::string& body)
    {
        // The request has to be out before it can be answered, so the order matters. The half
        // second afterwards runs the frames in which popups build and settle.
        events->getEventData();
        ASSERT_TRUE(harness.transport->reply("/notice/checkEvent", status, body));
        harness.driver.advance(0.5);
    }

    engine::Node* find(const std::string& path) const { return harness.driver.find(path); }

    // A missing node and a node that is no label both give an empty string, so comparing with ""
    // also covers the case that no popup is there.
    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(find(path));
        return label ? label->getText() : std::string();
    }

    // Counts what was sent since the harness was built, answered or not. Compare it with an
    // earlier count to learn whether something new went out.
    std::size_t requestsTo(const std::string& part) const
    {
        std::size_t count = 0;
        for (const auto& sent : harness.transport->sent()) {
            count += sent.url.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    /// The store's answer to the purchase on the way.
    void answerPurchase(engine::HttpResponse* response, int code)
    {
        ASSERT_TRUE(NativeHelper::callback_purchaseProduct);
        // Called through a copy, so the function stays alive even if the handler clears or
        // replaces the static one while it runs.
        auto callback = NativeHelper::callback_purchaseProduct;
        // Without a response the client is null as well, and the code alone tells the outcome.
        callback(response ? &harness.services().httpClient() : nullptr, response, code);
        harness.driver.advance(0.5);
    }

    // Members are destroyed in reverse order, so the harness and the host outlive events, which is
    // declared after them.
    screentest::ScreenHarness harness;
    hosttest::FakeHostBridge host;
    Common* lobby = nullptr;
    std::unique_ptr<LobbyEvents> events;
    int restarts = 0;
    std::vector<ScreenRegistry::Callback> socialCloses;
};

TEST_F(LobbyEventsTest, MoreGamesHasAButtonPerPromotionOfStatusOneOrThreeWhosePictureIsOnTheDevice)
{
    storePicture("one.png", "images/Samples/promotion_button.png");
    storePicture("two.png", "images/Samples/promotion_button.png");
    storePicture("three.png", "images/Samples/promotion_button.png");
    // Of the five only one.png and the first three.png qualify: two.png has status 2, missing.png
    // is not on the device and the last entry has status 0.
    const std::vector<EventData> promotions = { promotion("one.png", 1, "https://games.test/one"),
        promotion("two.png", 2), promotion("missing.png", 3),
        promotion("three.png", 3, "https://games.test/three"), promotion("three.png", 0) };
    const auto buttons = MoreGamesColumn::buttons(promotions);
    ASSERT_EQ(buttons.size(), 2u);
    for (const auto& button : buttons) {
        button->setPosition(300, 300);
        // Each button is alone at the same place under the same name, so the tap can only hit this
        // one. It is removed before the next is added.
        lobby->contentNode->addChild(button, 1, "promotion");
        ASSERT_TRUE(harness.driver.tap("promotion"));
        button->removeFromParent();
    }
    EXPECT_EQ(harness.services().urlOpener().openedUrls(),
        (std::vector<std::string> { "https://games.test/one", "https://games.test/three" }));
    EXPECT_TRUE(MoreGamesColumn::buttons({ promotion("missing.png", 1) }).empty());
}

TEST_F(LobbyEventsTest, NoEventShowsOnlyThePromotionPopupsStackedNewestOnTop)
{
    // Only a.png and b.png are stored, so c.png gets no popup in spite of its status 2.
    storePicture("a.png");
    storePicture("b.png");
    *StaticVars::promotionDataList = { promotion("a.png", 2, "https://games.test/a"), promotion("b.png", 3),
        promotion("c.png", 2), promotion("a.png", 1) };
    events->getEventData();
    const std::string& url = harness.transport->sent().back().url;
    EXPECT_NE(url.find("/notice/checkEvent?lang="), std::string::npos) << url;
    EXPECT_NE(url.find("&platform=google&bundle_id=com.corvane.Pellamor"), std::string::npos) << url;
    // Id 0 means there is no event, even though the reply names a picture.
    ASSERT_TRUE(harness.transport->reply("/notice/checkEvent", 200, eventReply(0, "event.png")));
    harness.driver.advance(0.5);

    EXPECT_EQ(find("eventPopup"), nullptr);
    EXPECT_TRUE(harness.logContains("showPromotion"));
    ASSERT_NE(find("promotionPopup0"), nullptr);
    ASSERT_NE(find("promotionPopup1"), nullptr);
    // The numbers count the popups shown, not the list entries: a.png becomes 0 and b.png 1, while
    // c.png and the status 1 entry take no number.
    EXPECT_EQ(find("promotionPopup2"), nullptr);
    // A tap anywhere hits the upper popup; its close button reveals the lower one.
    ASSERT_TRUE(harness.driver.tap("promotionPopup1/picture/close"));
    EXPECT_EQ(find("promotionPopup1"), nullptr);
    // Download opens the promotion's URL and closes its popup in one tap.
    ASSERT_TRUE(harness.driver.tap("promotionPopup0/picture/download"));
    EXPECT_EQ(find("promotionPopup0"), nullptr);
    EXPECT_EQ(
        harness.services().urlOpener().openedUrls(), std::vector<std::string> { "https://games.test/a" });
    EXPECT_EQ(find("SocialLayer"), nullptr);
}

TEST_F(LobbyEventsTest, FailedChecksStillShowThePromotions)
{
    storePicture("a.png");
    *StaticVars::promotionDataList = { promotion("a.png", 2) };
    // The check can fail at three levels: the HTTP status, a body that is no packet, and a packet
    // whose own status is not 0. The last one carries an event with id 3, which must not be taken
    // over.
    const struct {
        long status;
        const char* body;
        const char* logged;
    } failures[] = {
        { 503, "", "Error 503 in request" },
        { 200, "<html>", "Error in response" },
        { 200, R"({"result_packet":{"status":2,"message":""},"event_notice":{"id":"3"}})",
            "Error in response" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.logged);
        checkEvent(failure.status, failure.body);
        EXPECT_TRUE(harness.logContains(failure.logged));
        ASSERT_NE(find("promotionPopup0"), nullptr);
        // Removed by hand, so that the popup found in the next round is one that round has opened.
        find("promotionPopup0")->removeFromParent();
        EXPECT_EQ(find("eventPopup"), nullptr);
        EXPECT_EQ(StaticVars::eventData, nullptr);
        EXPECT_EQ(find("indicator"), nullptr);
    }
}

TEST_F(LobbyEventsTest, ANewEventShowsFromTheSecondCheckOnceItsPictureIsOnTheDevice)
{
    // The first check stores the event and starts fetching its picture, but shows nothing, because
    // the picture is not on the device yet.
    checkEvent(200, eventReply(4, "event4.png", kTwoButtons));
    ASSERT_NE(StaticVars::eventData, nullptr);
    EXPECT_EQ(StaticVars::eventData->id, 4);
    EXPECT_EQ(find("eventPopup"), nullptr);
    ASSERT_EQ(requestsTo("event4.png"), 1u);
    ASSERT_TRUE(harness.transport->reply("event4.png", 200, pictureBytes("images/Samples/event_sample.png")));
    harness.driver.advanceFrames(1);

    checkEvent(200, eventReply(4, "event4.png", kTwoButtons));
    // Still one request: the second check finds the picture on the device and does not fetch it
    // again.
    EXPECT_EQ(requestsTo("event4.png"), 1u);
    ASSERT_NE(find("eventPopup"), nullptr);
    EXPECT_NE(find("eventPopup/picture/buy0"), nullptr);
    EXPECT_NE(find("eventPopup/picture/buy1"), nullptr);
    ASSERT_TRUE(harness.driver.tap("eventPopup/picture/close"));
    EXPECT_EQ(find("eventPopup"), nullptr);
}

TEST_F(LobbyEventsTest, AnEventPictureWithoutASafeFileNameIsNeverFetched)
{
    // The first two URLs end in ".." and in an empty name, the next two have a file name but use
    // the file and javascript schemes, and the last has nothing at all.
    for (const char* picture : { "https://pics.test/offers/..", "https://pics.test/a/../",
             "file:///tmp/x.png", "javascript:x.png", "" }) {
        checkEvent(200,
            R"({"result_packet":{"status":0,"message":""},"event_notice":{"id":"5","picture":")"
                + std::string(picture) + R"("}})");
    }
    // Each round sends one check, so a picture request of whatever form would push the total above
    // five.
    EXPECT_EQ(harness.transport->sent().size(), 5u) << "only the five checks";
    EXPECT_EQ(requestsTo("pics.test"), 0u);
    EXPECT_EQ(find("eventPopup"), nullptr);
}

TEST_F(LobbyEventsTest, AnEventShowsOnlyTheButtonsThatHaveANamePositionAndProduct)
{
    // The count is the length of the shortest list: three positions, three names and two products
    // give 2, a single name gives 1 and no positions give 0.
    EventData event;
    event.picture = std::string(kPictureSite) + "e.png";
    event.buttonPositions = { { 100, 70 }, { 300, 70 }, { 500, 70 } };
    event.buttonNames = { "btn_event_buy1.png", "btn_event_buy2.png", "btn_event_buy1.png" };
    event.productIds = { "p1", "p2" };
    EXPECT_EQ(EventPopup::buttonCount(event), 2u);
    event.buttonNames.resize(1);
    EXPECT_EQ(EventPopup::buttonCount(event), 1u);
    event.buttonPositions.clear();
    EXPECT_EQ(EventPopup::buttonCount(event), 0u);

    storePicture("e.png", "images/Samples/event_sample.png");
    // Three positions, two names and three products allow buttons 0 and 1. The name of button 0
    // leads out of its folder, so only button 1 is left.
    event.buttonPositions = { { 100, 70 }, { 300, 70 }, { 500, 70 } };
    event.buttonNames = { "../../LoadingImages/btn_facebook.png", "btn_event_buy2.png" };
    event.productIds = { "p1", "p2", "p3" };
    // showEvent is called without a check, so the event data and its picture have to be in place
    // beforehand.
    StaticVars::eventData = std::make_shared<EventData>(event);
    events->showEvent();
    harness.driver.advance(0.5);
    // A picture name that climbs out of the event folder is not looked up.
    EXPECT_EQ(find("eventPopup/picture/buy0"), nullptr);
    EXPECT_NE(find("eventPopup/picture/buy1"), nullptr);
    EXPECT_EQ(find("eventPopup/picture/buy2"), nullptr);
    ASSERT_TRUE(harness.driver.tap("eventPopup/picture/buy1"));
    const auto purchases = host.callsOf("purchaseProduct");
    ASSERT_EQ(purchases.size(), 1u);
    // Button 1 keeps its own index although button 0 is missing, so it buys p2 and not p1.
    EXPECT_EQ(std::get<std::string>(purchases[0].arguments.at(0)), "p2");
    EXPECT_EQ(std::get<int>(purchases[0].arguments.at(1)), 7);
}

TEST_F(LobbyEventsTest, EveryBranchOfThePurchaseAnswer)
{
    storePicture("e.png", "images/Samples/event_sample.png");
    const std::string success
        = R"({"result_packet":{"status":0,"message":""},"user_packet":{"user_id":"7","chips":"520"}})";
    const struct {
        const char* name;
        long status; // 0: no reply
        std::string body;
        int code;
        const char* alert; // "" none
        bool popupStays;
        int chips;
    } branches[] = {
        { "cancelled", 0, "", 1, "", true, 20 },
        { "store failure", 0, "", 7, "Purchase has been failed: code #7", true, 20 },
        { "no reply", 0, "", 0, "", true, 20 },
        { "refused report", 200, R"({"result_packet":{"status":4,"message":""}})", 0, "", true, 20 },
        { "server error", 500, "", 0, "Internet connection is constantly\nrequired to play this game.", true,
            20 },
        { "granted", 200, success, 0, "", false, 520 },
    };
    for (const auto& branch : branches) {
        SCOPED_TRACE(branch.name);
        // Puts the chips back to 20, so a row's expected balance does not depend on the row before
        // it.
        receive(R"("user_id":"7","chips":"20")");
        StaticVars::eventData = std::make_shared<EventData>(
            ResponsePacket::create(eventReply(6, "e.png", kTwoButtons))->eventNotice);
        events->showEvent();
        harness.driver.advance(0.5);
        ASSERT_TRUE(harness.driver.tap("eventPopup/picture/buy0"));
        // The indicator covers the time from the tap to the store's answer, and has to be gone
        // after it.
        EXPECT_NE(find("indicator"), nullptr);
        const std::size_t checks = requestsTo("/notice/checkEvent");
        engine::RefPtr<engine::HttpResponse> response;
        if (branch.status != 0) {
            // Built only for rows with a status. With status 0 the pointer stays null, which
            // answerPurchase passes on as a missing response.
            response = engine::makeRef<engine::HttpResponse>(nullptr, true, branch.status, branch.body, "");
        }
        answerPurchase(response.get(), branch.code);
        EXPECT_EQ(text("popup/panel/message"), branch.alert);
        EXPECT_EQ(find("eventPopup") != nullptr, branch.popupStays);
        EXPECT_EQ(UserData::getInstance()->playerData.chips, branch.chips);
        EXPECT_EQ(requestsTo("/notice/checkEvent"), checks + (branch.popupStays ? 0 : 1));
        EXPECT_EQ(find("indicator"), nullptr);
        if (branch.status == 500) {
            ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
            EXPECT_EQ(restarts, 1);
            return;
        }
        // The alert has to be dismissed, or it would lie over the buy button that the next row
        // taps.
        if (*branch.alert) {
            ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
            harness.driver.advance(0.5);
        }
        if (!branch.popupStays) {
            // The new check shows the event again.
            harness.transport->reply("/notice/checkEvent", 200, eventReply(6, "e.png", kTwoButtons));
            harness.driver.advance(0.5);
            EXPECT_NE(find("eventPopup"), nullptr);
        }
        // Clears what this row left open, so the next row's path lookup finds the popup it has
        // just shown.
        while (engine::Node* popup = find("eventPopup")) {
            popup->removeFromParent();
        }
    }
}

// The connect popup's sign-in, with a token, starts over and leaves word for the lobby that
// follows to say whose account it now is.
TEST_F(LobbyEventsTest, AConnectFromThePopupIsRememberedForTheLobbyToTell)
{
    // Just a button to pass in, as menuActionSocial takes the one that was pressed by reference;
    // the picture does not matter.
    auto button = engine::Button::create("images/CommonImages/btn_close.png");
    events->menuActionSocial(*button, [] {});
    harness.driver.advance(0.5);
    ASSERT_NE(find("facebookConnect/panel/facebook"), nullptr);
    // Opening the popup alone must not set the flag, so finding it set below shows that the token
    // did it.
    EXPECT_FALSE(harness.store().getBool(FacebookConnectPopup::kJustConnectedKey, false));
    ASSERT_TRUE(harness.driver.tap("facebookConnect/panel/facebook"));
    NativeHelper::onLoginFacebook("TOKEN-C");
    EXPECT_EQ(restarts, 1);
    // The flag is kept in the store and not in the popup, so it is still there for the next lobby
    // after the restart.
    EXPECT_TRUE(harness.store().getBool(FacebookConnectPopup::kJustConnectedKey, false));
}

TEST_F(LobbyEventsTest, TheSocialButtonOpensTheSocialPopupOrOffersTheFacebookSignIn)
{
    auto button = engine::Button::create("images/CommonImages/btn_close.png");
    int refreshed = 0;

    // A guest is offered the connection; its sign-in button starts over on a token.
    events->menuActionSocial(*button, [&] { ++refreshed; });
    harness.driver.advance(0.5);
    ASSERT_NE(find("facebookConnect"), nullptr);
    EXPECT_EQ(text("facebookConnect/panel/title"), "Connect to Facebook");
    ASSERT_TRUE(harness.driver.tap("facebookConnect/panel/facebook"));
    ASSERT_EQ(host.callsOf("loginFacebook").size(), 1u);
    // An empty token means the sign-in failed: nothing restarts and the button can be pressed
    // again.
    NativeHelper::onLoginFacebook("");
    EXPECT_TRUE(dynamic_cast<engine::Button*>(find("facebookConnect/panel/facebook"))->isTouchable());
    EXPECT_EQ(restarts, 0);
    ASSERT_TRUE(harness.driver.tap("facebookConnect/panel/close"));
    EXPECT_EQ(find("facebookConnect"), nullptr);

    // A Facebook player with a token gets the social popup, whose close refreshes the count.
    receive(R"("user_id":"7","facebook_id":"1001")");
    host.offerString("getAccessToken", "TOKEN-A");
    events->menuActionSocial(*button, [&] { ++refreshed; });
    ASSERT_EQ(socialCloses.size(), 1u);
    // The refresh callback runs on closing, not on opening, so the count is 1 only after this
    // call.
    socialCloses[0]();
    EXPECT_EQ(refreshed, 1);

    // Without a token: the confirmation; "LATER" does nothing, "CONNECT" signs in again.
    host.offerString("getAccessToken", "");
    events->menuActionSocial(*button, [&] { ++refreshed; });
    harness.driver.advance(0.5);
    EXPECT_EQ(text("popup/panel/title"), "Connect Facebook");
    EXPECT_EQ(text("popup/panel/message"), "You lost Facebook connection. Please sign in again.");
    ASSERT_TRUE(harness.driver.tap("popup/panel/no"));
    // Still the one call from the guest's sign-in above; LATER adds none, and CONNECT then brings
    // the count to 2.
    EXPECT_EQ(host.callsOf("loginFacebook").size(), 1u);
    events->menuActionSocial(*button, [&] { ++refreshed; });
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    ASSERT_EQ(host.callsOf("loginFacebook").size(), 2u);
    NativeHelper::onLoginFacebook("TOKEN-NEW");
    EXPECT_EQ(restarts, 1);
    // Still one: without a token the social popup was not opened.
    EXPECT_EQ(socialCloses.size(), 1u);
}

} // namespace
