/*
 * Drives the social popup without a display or a server: the test taps nodes by path, a fake
 * transport records what was sent, and canned replies come back to change the popup, the profile
 * and the status panel. The helpers at the top build the JSON for those replies, and the fixture
 * provides the profile, the host bridge and the screen that the popup hangs on. A step usually
 * taps, reads the payload, replies, then advances one frame before checking the outcome. The reply
 * has to come before the next tap, because the busy indicator blocks taps while a request is
 * waiting.
 */
#include "../app/ScreenTestSupport.h"
#include "../host/FakeHostBridge.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ServerRequest.h"
#include "app/StatusPanel.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "host/NativeHelper.h"
#include "meta/SocialLayer.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bare member without braces, so that callers can wrap it in "{" and append a comma and further
// packets.
constexpr const char* kOk = R"("result_packet":{"status":0,"message":""})";

// The level is written as a quoted string, as are the numbers in the other records here. Nothing
// is escaped, so the arguments must not hold quotes or backslashes.
std::string friendEntry(
    const std::string& id, const std::string& first, int level, const std::string& picture = "")
{
    return R"({"facebook_id":")" + id + R"(","first_name":")" + first + R"(","last_name":"Test","picture":")"
        + picture + R"(","level":")" + std::to_string(level) + R"("})";
}

// An empty vector gives "friend_packet":[], which is a successful reply with no friends, unlike
// the failures tested below.
std::string friendReply(const std::vector<std::string>& entries)
{
    std::string list;
    for (const std::string& entry : entries) {
        // The comma goes in front of an entry once the list has text, so two entries join as "a,b"
        // with none at the end.
        list += (list.empty() ? "" : ",") + entry;
    }
    return std::string("{") + kOk + R"(,"friend_packet":[)" + list + "]}";
}

// The sender is fixed at 1002, so tests tell messages apart by id and type.
std::string message(int id, const std::string& type, const std::string& name = "Bob Test")
{
    return R"({"id":")" + std::to_string(id) + R"(","from":"1002","type":")" + type + R"(","facebook_name":")"
        + name + R"(","facebook_pic":""})";
}

std::string inboxReply(const std::vector<std::string>& messages)
{
    std::string list;
    for (const std::string& entry : messages) {
        list += (list.empty() ? "" : ",") + entry;
    }
    return std::string("{") + kOk + R"(,"inbox_packet":[)" + list + "]}";
}

// The name of the picture a sprite shows ("" for none).
std::string pictureOf(const engine::Sprite* sprite)
{
    // A null sprite and a sprite without a frame both give "", so a caller searching for a file
    // name fails its check instead of crashing.
    return sprite && sprite->getFrame() ? sprite->getFrame()->getName() : std::string();
}

// Status 0 means the request itself succeeded; the outcome the popup acts on travels in the
// message text, such as "send_gift_ok?1002".
std::string answer(const std::string& text)
{
    return R"({"result_packet":{"status":0,"message":")" + text + R"("}})";
}

// The starting profile is what later numbers rest on: Facebook id 1001 leads the friend payloads,
// and the 20 chips become 21 after one accepted chip gift.
class SocialLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        // The token offered here comes back in the friend list request as "TOKEN-A::1001", joined
        // with the Facebook id of the profile.
        host.offerString("getAccessToken", "TOKEN-A");
        host.offerVoid("showShareLink", "(Ljava/lang/String;)V");
        NativeHelper::setHost(&host);
        auto packet = ResponsePacket::create(
            std::string("{") + kOk + R"(,"user_packet":{"user_id":"7","facebook_id":"1001","chips":"20"}})");
        UserData::getInstance()->refreshWithResponsePacket(*packet);
        auto scene = makeScene<Common>();
        // This is a plain pointer and the local scene handle ends with SetUp, so it stays valid
        // only while the running scene keeps the node.
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
    }

    void TearDown() override
    {
        // NativeHelper keeps static state and was given the addresses of two fixture members,
        // which are destroyed soon after this call.
        NativeHelper::reset();
    }

    /// Opens the popup on the screen and lets it pop in; the friend list request is then waiting.
    SocialLayer* open()
    {
        // Both callbacks capture the fixture, so a popup must not call them after the test object
        // is gone. The first counts closings, the second changes of the message count.
        auto layer = SocialLayer::create([this] { ++closed; }, [this] { ++countChanges; });
        EXPECT_NE(layer, nullptr);
        screen->addChild(layer, Common::kPopupZOrder);
        harness.driver.advance(0.5);
        // The local handle ends here and the parent keeps the popup alive; the returned pointer
        // must not be used after removeFromParent unless the caller holds a reference.
        return layer.get();
    }

    /// Opens the popup and answers its friend list.
    SocialLayer* openWithFriends(const std::vector<std::string>& entries)
    {
        SocialLayer* layer = open();
        EXPECT_TRUE(harness.transport->reply("getPlayingFriendList", 200, friendReply(entries)));
        harness.driver.advanceFrames(1);
        return layer;
    }

    /// Switches to the inbox and answers it.
    void showInbox(const std::vector<std::string>& messages)
    {
        // The busy indicator holds every tap until the friend list has come.
        if (harness.transport->reply("getPlayingFriendList", 200, friendReply({}))) {
            // Taken when the popup was opened without an answer to its friend list; after
            // openWithFriends that request has already been answered.
            harness.driver.advanceFrames(1);
        }
        // A failed ASSERT leaves this helper only, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tab3"));
        ASSERT_TRUE(harness.transport->reply("getInbox", 200, inboxReply(messages)));
        harness.driver.advanceFrames(1);
    }

    // Null when the path leads nowhere or to a node that is not a button.
    engine::Button* button(const std::string& path) const
    {
        return dynamic_cast<engine::Button*>(harness.driver.find(path));
    }

    // A missing label and an empty one both read as "", which lets the gift test read the alert
    // text even when no alert is open.
    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(harness.driver.find(path));
        return label ? label->getText() : std::string();
    }

    /// The payload the last request to this address carried.
    std::string lastPayload(const std::string& address) const
    {
        // Searches from the newest request back, since the same address is used many times in a
        // test. The address has to include the parameter name and "=", because the payload is
        // whatever follows it in the URL.
        for (auto sent = harness.transport->sent().rbegin(); sent != harness.transport->sent().rend();
             ++sent) {
            const std::size_t at = sent->url.find(address);
            if (at != std::string::npos) {
                return sent->url.substr(at + address.size());
            }
        }
        return "";
    }

    // Null when the current tab has no scrolling list, as with an empty inbox.
    engine::ScrollView* list() const
    {
        return dynamic_cast<engine::ScrollView*>(
            harness.driver.find("SocialLayer/content/panel/tabContent/list"));
    }

    // Matches a part of the URL, so a host name counts the requests to that host and a file name
    // those for one picture. Answered requests still count.
    std::size_t requestsTo(const std::string& part) const
    {
        std::size_t count = 0;
        for (const auto& sent : harness.transport->sent()) {
            count += sent.url.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    screentest::ScreenHarness harness;
    hosttest::FakeHostBridge host;
    Common* screen = nullptr;
    int closed = 0;
    // Tests that open several popups must zero this before counting, since it adds up over the
    // whole test.
    int countChanges = 0;
};

// Rows are tapped out of order and with both kinds of button, so a handler tied to the wrong row
// or kind would send the wrong fields.
TEST_F(SocialLayerTest, FriendsTabListsEveryFriendWithButtonsThatAddressTheirOwnRow)
{
    SocialLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->currentTab(), SocialTab::Friends);
    EXPECT_EQ(
        lastPayload("/user_new/getPlayingFriendList?friendInfo="), ServerRequest::payload("TOKEN-A::1001"));
    ASSERT_TRUE(harness.transport->reply("getPlayingFriendList", 200,
        friendReply({ friendEntry("1002", "Bob", 12), friendEntry("1003", "Cara", 4),
            friendEntry("1004", "Dan", 1) })));
    harness.driver.advanceFrames(1);

    ASSERT_EQ(layer->rows().size(), 3u);
    EXPECT_EQ(text("friend1/name"), "Cara Test");
    EXPECT_EQ(text("friend0/level"), "Level 12");
    EXPECT_FLOAT_EQ(list()->getContainerSize().height, 458);
    // The add-friends row sits 55 below the top of the list plus 100 for each friend: with three
    // friends that is 458 - 55 - 300 = 103.
    EXPECT_FLOAT_EQ(harness.driver.find("addFriends")->getPosition().y, 458 - 55 - 300);
    EXPECT_FALSE(button("SocialLayer/content/panel/tab1")->isEnabled());
    // The fields are the player's id, the friend's id and the kind. Gifts and requests share one
    // address, so the last field is what separates them.
    const std::pair<std::string, const char*> taps[] = {
        { "friend1/request", "1001::1003::request" },
        { "friend0/gift", "1001::1002::gift" },
        { "friend2/request", "1001::1004::request" },
    };
    for (const auto& [path, fields] : taps) {
        SCOPED_TRACE(path);
        // Every row starts with both buttons on, odd and even rows alike.
        ASSERT_TRUE(button(path)->isEnabled());
        ASSERT_TRUE(harness.driver.tap(path));
        EXPECT_EQ(lastPayload("/user_new/sendGift?giftInfo="), ServerRequest::payload(fields));
        // An empty message confirms nothing and leaves the buttons on, but the reply is still
        // needed to free the popup for the next tap.
        harness.transport->reply("sendGift", 200, answer(""));
        harness.driver.advanceFrames(1);
    }
    EXPECT_FALSE(harness.logContains("Missing asset"));
}

// Covers an HTTP error, a body that is not JSON and a refusal inside a valid reply. Each must end
// the wait and leave the tab usable.
TEST_F(SocialLayerTest, AFailedFriendListLeavesOnlyTheAddFriendsRowWhichOpensTheInvite)
{
    const struct {
        long status;
        std::string body;
        const char* logged;
    } failures[] = {
        { 500, "", "Error 500 in request" },
        { 200, "not json", "Error in response" },
        { 200, R"({"result_packet":{"status":3,"message":"refused"}})", "Error in response" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.logged);
        SocialLayer* layer = open();
        ASSERT_TRUE(harness.transport->reply("getPlayingFriendList", failure.status, failure.body));
        harness.driver.advanceFrames(1);
        EXPECT_TRUE(harness.logContains(failure.logged));
        EXPECT_TRUE(layer->rows().empty());
        EXPECT_EQ(harness.driver.find("friend0"), nullptr);
        ASSERT_NE(harness.driver.find("addFriends"), nullptr);
        // With no friends the row moves up to 458 - 55 = 403.
        EXPECT_FLOAT_EQ(harness.driver.find("addFriends")->getPosition().y, 458 - 55);
        EXPECT_EQ(harness.driver.find("SocialLayer/content/indicator"), nullptr);
        layer->removeFromParent();
        // The last two cases expect the same log text, so without clearing, the third could pass
        // on the entry left by the second.
        harness.logged.clear();
    }

    SocialLayer* layer = open();
    harness.transport->reply("getPlayingFriendList", 500, "");
    harness.driver.advanceFrames(1);
    ASSERT_TRUE(harness.driver.tap("addFriends"));
    EXPECT_EQ(layer->currentTab(), SocialTab::Invite);
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tabContent/invite"));
    const auto shared = host.callsOf("showShareLink");
    ASSERT_EQ(shared.size(), 1u);
    // The recorded arguments are variants, and std::get throws if the host was called with
    // something other than a string.
    const std::string link = std::get<std::string>(shared[0].arguments.at(0));
    EXPECT_EQ(link, SocialLayer::kInviteText);
    EXPECT_NE(link.find("Pellamor"), std::string::npos);
}

// The steps build on each other in one popup, so the expected flags are the running state after
// each reply, not the effect of that step alone.
TEST_F(SocialLayerTest, AConfirmedGiftDisablesThatRowsGiftButtonAndALimitOnlyAlerts)
{
    SocialLayer* layer = openWithFriends({ friendEntry("1002", "Bob", 2), friendEntry("1003", "Cara", 3) });
    // The flags are true when a button is off. In the first step Cara's gift is answered with
    // Bob's id, 1002, and neither row changes; the fourth names 1003, and from then on giftOff1
    // stays true.
    const struct {
        const char* tap;
        const char* message;
        bool giftOff0, requestOff0, giftOff1;
        const char* alert;
    } steps[] = {
        // A confirmation naming another friend changes nothing.
        { "friend1/gift", "send_gift_ok?1002", false, false, false, "" },
        { "friend1/request", "request_limit", false, false, false, "your daily limit of requests." },
        { "friend1/gift", "gift_limit", false, false, false, "your daily limit of gifts." },
        { "friend1/gift", "send_gift_ok?1003", false, false, true, "" },
        { "friend0/request", "send_request_ok?1002", false, true, true, "" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        ASSERT_TRUE(harness.driver.tap(step.tap));
        ASSERT_TRUE(harness.transport->reply("sendGift", 200, answer(step.message)));
        harness.driver.advanceFrames(1);
        EXPECT_EQ(!button("friend0/gift")->isEnabled(), step.giftOff0);
        EXPECT_EQ(!button("friend0/request")->isEnabled(), step.requestOff0);
        EXPECT_EQ(!button("friend1/gift")->isEnabled(), step.giftOff1);
        // No step confirms a request to Cara, so this button has to survive the limit reply and
        // the confirmed gift in the same row.
        EXPECT_TRUE(button("friend1/request")->isEnabled());
        const std::string shown = text("SocialLayer/popup/panel/message");
        // An empty string marks a step without an alert; its first character is the terminator,
        // which reads as false.
        if (*step.alert) {
            EXPECT_EQ(text("SocialLayer/popup/panel/title"), "Limit Reached!");
            EXPECT_NE(shown.find(step.alert), std::string::npos) << shown;
            // The alert has to be dismissed and given time to go, or the check below would still
            // find it.
            ASSERT_TRUE(harness.driver.tap("SocialLayer/popup/panel/yes"));
            harness.driver.advance(0.5);
        }
        EXPECT_EQ(harness.driver.find("SocialLayer/popup"), nullptr);
    }
    // The sent flag stays with the friend: the tab rebuilt from the stored list keeps both off.
    EXPECT_EQ(layer->friends()[1].flags[SocialLayer::kSentFlag], 1);
    // The button of the current tab is disabled, so tab 1 can be tapped again only after leaving
    // for another tab.
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tab2"));
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tab1"));
    harness.transport->reply("getPlayingFriendList", 200,
        friendReply({ friendEntry("1002", "Bob", 2), friendEntry("1003", "Cara", 3) }));
    harness.driver.advanceFrames(1);
    // A fresh list from the server starts every button on again.
    EXPECT_TRUE(button("friend1/gift")->isEnabled());
}

// Checks the list height first, with one popup per size, then one mixed inbox whose fourth message
// has an unknown type.
TEST_F(SocialLayerTest, InboxRowsTheirKindsAndHeights)
{
    const struct {
        std::size_t messages;
        // Four messages fit in the 458 that the friend list also starts from; a fifth makes the
        // container grow to 510.
        float height;
    } heights[] = { { 4, 458 }, { 5, 510 } };
    for (const auto& row : heights) {
        SCOPED_TRACE(row.messages);
        SocialLayer* layer = open();
        std::vector<std::string> messages;
        for (std::size_t i = 0; i < row.messages; ++i) {
            messages.push_back(message(static_cast<int>(10 + i), "gift"));
        }
        showInbox(messages);
        EXPECT_FLOAT_EQ(list()->getContainerSize().height, row.height);
        EXPECT_EQ(layer->rows().size(), row.messages);
        EXPECT_EQ(UserData::getInstance()->playerData.msgCount, static_cast<int>(row.messages));
        // Removed so that the paths used in the next round lead to the new popup.
        layer->removeFromParent();
    }
    EXPECT_EQ(lastPayload("/user_new/getInbox?inboxInfo="), ServerRequest::payload("1001"));

    open();
    // The popups above have already raised the counter. From here the friend list reply, the tab
    // change and the inbox reply together must report one change.
    countChanges = 0;
    showInbox({ message(1, "gift"), message(2, "request"), message(3, "response"), message(4, "poke"),
        message(5, "gift") });
    EXPECT_EQ(text("message0/text"), "1 Bingo Chip Gift");
    EXPECT_EQ(text("message1/text"), "1 Power Item Request");
    EXPECT_EQ(text("message2/text"), "Gift : 1 Power Item");
    EXPECT_EQ(text("message0/name"), "Bob Test");
    EXPECT_NE(harness.driver.find("message2/accept"), nullptr);
    // An unknown kind shows its text and no buttons, and the rows after it are not shown.
    EXPECT_EQ(text("message3/text"), "Undefined inbox type");
    EXPECT_EQ(harness.driver.find("message3/accept"), nullptr);
    EXPECT_EQ(harness.driver.find("message3/delete"), nullptr);
    EXPECT_EQ(harness.driver.find("message4"), nullptr);
    EXPECT_EQ(countChanges, 1);
    // The count covers the five messages received, including the one that has no row.
    EXPECT_EQ(UserData::getInstance()->playerData.msgCount, 5);
}

// The notice takes the place of the scrolling list, so list() finds nothing.
TEST_F(SocialLayerTest, AnEmptyInboxSaysSo)
{
    open();
    showInbox({});
    EXPECT_EQ(text("SocialLayer/content/panel/tabContent/empty/text"), "You have no message.");
    EXPECT_EQ(list(), nullptr);
}

// Follows one inbox of ids 21, 22, 23 and 24 down to the last message. Rows are renumbered after
// each removal, so message0 stands first for 21 and later for 23.
TEST_F(SocialLayerTest, AcceptingMessagesGrantsTheirGoodsAndRemovesThem)
{
    SocialLayer* layer = open();
    showInbox(
        { message(21, "gift"), message(22, "response"), message(23, "request"), message(24, "response") });
    ASSERT_EQ(layer->inbox().size(), 4u);

    // An item number this game does not know grants nothing and keeps the message.
    ASSERT_TRUE(harness.driver.tap("message3/accept"));
    EXPECT_EQ(lastPayload("/user_new/allowInbox?inboxInfo="), ServerRequest::payload("response::24"));
    // The parts are the verdict, the kind, the message id and, for a response, the item number.
    // Item 9 is unknown, so message 24 stays although the verdict is allow_ok.
    harness.transport->reply("allowInbox", 200, answer("allow_ok?response?24?9"));
    harness.driver.advanceFrames(1);
    EXPECT_EQ(layer->inbox().size(), 4u);

    // Read beforehand because the test profile sets no item count; only the difference of one
    // matters.
    const int singles = UserData::getInstance()->playerData.itemSingle;
    ASSERT_TRUE(harness.driver.tap("message1/accept"));
    harness.transport->reply("allowInbox", 200, answer("allow_ok?response?22?3"));
    harness.driver.advanceFrames(1);
    EXPECT_EQ(UserData::getInstance()->playerData.itemSingle, singles + 1);
    auto* item = dynamic_cast<engine::Sprite*>(harness.driver.find("SocialLayer/content/panel/grantedItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(pictureOf(item).find("images/SocialImages/inbox_item3.png"), std::string::npos);
    EXPECT_FLOAT_EQ(item->getScale(), 3);
    ASSERT_EQ(layer->inbox().size(), 3u);
    // With 22 gone the list is 21, 23, 24, so index 1 now holds 23.
    EXPECT_EQ(layer->inbox()[1].id, 23);
    harness.driver.advance(0.7);
    EXPECT_EQ(harness.driver.find("SocialLayer/content/panel/grantedItem"), nullptr);

    ASSERT_TRUE(harness.driver.tap("message0/accept"));
    EXPECT_EQ(lastPayload("/user_new/allowInbox?inboxInfo="), ServerRequest::payload("gift::21"));
    harness.transport->reply("allowInbox", 200, answer("allow_ok?gift?21"));
    harness.driver.advanceFrames(1);
    // This 21 is the balance, 20 from SetUp plus the gift, and only happens to equal the message
    // id. The label on the status panel must follow the profile.
    EXPECT_EQ(UserData::getInstance()->playerData.chips, 21);
    EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), "21");

    // A refusal, or a confirmation of another message, leaves the list as it is.
    for (const char* refusal : { "", "allow_fail?request?23", "allow_ok?request?99" }) {
        // Each round taps the same button again, which works only if the refusal before it
        // released the busy indicator.
        ASSERT_TRUE(harness.driver.tap("message0/delete"));
        harness.transport->reply("allowInbox", 200, answer(refusal));
        harness.driver.advanceFrames(1);
        EXPECT_EQ(layer->inbox().size(), 2u) << refusal;
    }
    ASSERT_TRUE(harness.driver.tap("message0/delete"));
    // Deleting uses the same address as accepting, with "delete" in place of the message's kind.
    EXPECT_EQ(lastPayload("/user_new/allowInbox?inboxInfo="), ServerRequest::payload("delete::23"));
    harness.transport->reply("allowInbox", 200, answer("allow_ok?delete?23"));
    harness.driver.advanceFrames(1);
    ASSERT_EQ(layer->inbox().size(), 1u);
    EXPECT_EQ(layer->inbox()[0].id, 24);
    EXPECT_EQ(harness.driver.find("SocialLayer/content/indicator"), nullptr);
}

// Five rows cover the cases in order: a picture already on disk, one to download, a GIF, a URL
// ending in ".." and no URL at all.
TEST_F(SocialLayerTest, PicturesComeFromTheCacheOrAreDownloadedExceptGifsAndUnsafeNames)
{
    const std::string folder = harness.directory + "/images/";
    const std::string png = PELLAMOR_ASSET_DIR "/images/SocialImages/inbox_item1.png";
    // Both the cached file and the download use a real PNG from the assets, since the rows must be
    // able to show it.
    const std::string body = *engine::FileSystem::readFile(png);
    ASSERT_TRUE(engine::FileSystem::createDirectories(folder));
    // The file name is the last part of the picture's URL, which is how the first row finds it
    // without a request.
    ASSERT_TRUE(engine::FileSystem::writeFile(folder + "cached.png", body));
    openWithFriends({ friendEntry("1", "Cached", 1, "https://pics.test/a/cached.png"),
        friendEntry("2", "Fresh", 1, "https://pics.test/a/fresh.png"),
        friendEntry("3", "Gif", 1, "https://pics.test/a/moving.gif"),
        friendEntry("4", "Sneaky", 1, "https://pics.test/a/.."), friendEntry("5", "None", 1, "") });

    auto picture = [this](int row) {
        return dynamic_cast<engine::Sprite*>(
            harness.driver.find("friend" + std::to_string(row) + "/picture"));
    };
    // Whatever its size, a picture fills its slot: 68 points across (the default picture's 72 less
    // its border), 1.36 times a 50-pixel Facebook square.
    auto shownWidth = [&](int row) { return picture(row)->getContentSize().width * picture(row)->getScale(); };
    EXPECT_FLOAT_EQ(shownWidth(0), 68);
    // The second row belongs here too: it shows the default picture until its download is
    // answered.
    for (int row = 1; row < 5; ++row) {
        EXPECT_NE(pictureOf(picture(row)).find("nopic.png"), std::string::npos) << row;
    }
    // Four rows have a URL on this host, yet one request goes out; the next check shows that it is
    // the one for fresh.png.
    EXPECT_EQ(requestsTo("pics.test"), 1u);
    EXPECT_EQ(requestsTo("fresh.png"), 1u);

    ASSERT_TRUE(harness.transport->reply("fresh.png", 200, body));
    harness.driver.advanceFrames(1);
    // The download is stored in the same folder under its own name, next to the picture cached
    // beforehand.
    EXPECT_TRUE(engine::FileSystem::exists(folder + "fresh.png"));
    EXPECT_NE(pictureOf(picture(1)).find("fresh.png"), std::string::npos);
    EXPECT_FLOAT_EQ(shownWidth(1), 72 - 4);
}

TEST_F(SocialLayerTest, TheCloseButtonRemovesThePopupAndThenCallsBack)
{
    SocialLayer* layer = openWithFriends({});
    // Closing takes the popup off its parent, which may hold the last reference; this one keeps it
    // alive for the getParent check.
    engine::RefPtr<SocialLayer> keep(layer);
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/closeButton"));
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(closed, 1);
}

} // namespace
