/*
 * Runs a real server and checks what players can do to one another through it, and what it tells
 * clients about events, promotions, updates and pictures. The gift test goes through two devices
 * with sessions, and its steps build on each other: a message sent by one player is read from the
 * other's inbox, and the id found there is used to answer it. The remaining tests use the
 * harness's own client and put their sandbox friends, notices or pictures into the configuration
 * before the server starts. Some results are also checked in the database or in the server's
 * picture counter.
 */
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/SessionDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Splits at each '?' and keeps empty parts: "allow_ok?gift?7" gives "allow_ok", "gift" and "7",
// and an empty message gives one empty part.
std::vector<std::string> splitMessage(const std::string& message)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = message.find('?', start)) != std::string::npos; start = at + 1) {
        parts.push_back(message.substr(start, at - start));
    }
    // The text after the last '?' has no separator to end it, so the loop leaves it to this line.
    parts.push_back(message.substr(start));
    return parts;
}

} // namespace

// The order matters: the gift uses up Alice's allowance for the day, so the later steps send
// requests until the clock is moved on.
TEST(Social, GiftsRequestsAndTheInbox)
{
    // Each player acts from a device of its own with the session its login set, as the game does.
    ServerHarness server([](ServerConfig& c) {
        // One gift a day lets the second gift reach the limit.
        c.giftsPerDay = 1;
        c.requireSessions = true;
    });
    SessionDevice alice(server, "dev-a");
    SessionDevice bob(server, "dev-b");
    ASSERT_EQ(alice.login("fb-token-alice")->status, 0);
    // Kept because its chip count is the starting point for the check after the gift is accepted.
    auto bobRecord = bob.login("fb-token-bob");
    ASSERT_EQ(bobRecord->status, 0);

    auto friendList = alice.get("/user_new/getPlayingFriendList", "friendInfo", "fb-token-alice::1001");
    EXPECT_EQ(friendList->status, 0);
    ASSERT_EQ(friendList->friendList.size(), 1u);
    EXPECT_EQ(friendList->friendList[0].friendId, "1002");
    EXPECT_EQ(friendList->friendList[0].firstName, "Bob");
    EXPECT_EQ(friendList->friendList[0].level, 1);
    // Bob's token with Alice's id is refused: the id must belong to the token's account.
    EXPECT_NE(bob.get("/user_new/getPlayingFriendList", "friendInfo", "fb-token-bob::1001")->status, 0);

    EXPECT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "send_gift_ok?1002");
    EXPECT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "gift_limit");
    // Logging in again fetches fresh player data with the message count; the device also takes
    // over any new cookie from the reply.
    EXPECT_EQ(bob.login("fb-token-bob")->playerData.msgCount, 1);
    auto inbox = bob.get("/user_new/getInbox", "inboxInfo", "1002");
    ASSERT_EQ(inbox->inboxList.size(), 1u);
    EXPECT_EQ(inbox->inboxList[0].type, "gift");
    EXPECT_EQ(inbox->inboxList[0].facebookName, "Alice");
    std::string giftId = std::to_string(inbox->inboxList[0].id);
    auto accepted = bob.get("/user_new/allowInbox", "inboxInfo", "gift::" + giftId);
    EXPECT_EQ(accepted->message, "allow_ok?gift?" + giftId);
    EXPECT_EQ(accepted->playerData.chips, bobRecord->playerData.chips + 1);
    // A gift can be accepted once; its id is refused afterwards.
    EXPECT_NE(bob.get("/user_new/allowInbox", "inboxInfo", "gift::" + giftId)->status, 0);

    // A request answered by the friend comes back as a power item.
    EXPECT_EQ(
        alice.get("/user_new/sendGift", "giftInfo", "1001::1002::request")->message, "send_request_ok?1002");
    // The entry is copied, since the reply it sits in is destroyed at the end of the statement.
    // at() throws on an empty inbox instead of reading past it.
    auto request = bob.get("/user_new/getInbox", "inboxInfo", "1002")->inboxList.at(0);
    EXPECT_EQ(request.type, "request");
    // The type named by the caller must match the stored message. The refusal leaves the message
    // in place, as the next call accepts it by its true type.
    EXPECT_NE(bob.get("/user_new/allowInbox", "inboxInfo", "gift::" + std::to_string(request.id))->status, 0);
    EXPECT_EQ(
        bob.get("/user_new/allowInbox", "inboxInfo", "request::" + std::to_string(request.id))->status, 0);
    auto response = alice.get("/user_new/getInbox", "inboxInfo", "1001")->inboxList.at(0);
    EXPECT_EQ(response.type, "response");
    auto granted = alice.get("/user_new/allowInbox", "inboxInfo", "response::" + std::to_string(response.id));
    std::vector<std::string> parts = splitMessage(granted->message);
    // Checked before indexing, since parts[2] would not exist in a shorter message.
    ASSERT_EQ(parts.size(), 4u) << granted->message;
    EXPECT_EQ(parts[0], "allow_ok");
    EXPECT_EQ(parts[2], std::to_string(response.id));
    const PlayerData& p = granted->playerData;
    // The test does not fix which item is granted. A sum of 1 over the six counters shows that
    // exactly one was added.
    EXPECT_EQ(p.itemCoins + p.itemChips + p.itemSingle + p.itemDouble + p.itemInstant + p.itemChest, 1);
    EXPECT_TRUE(alice.get("/user_new/getInbox", "inboxInfo", "1001")->inboxList.empty());

    // A message can always be deleted instead.
    alice.get("/user_new/sendGift", "giftInfo", "1001::1002::request");
    // This was Alice's second request of the day, and it arrived although giftsPerDay is 1, so
    // requests do not count against the gift limit.
    std::string unwanted
        = std::to_string(bob.get("/user_new/getInbox", "inboxInfo", "1002")->inboxList.at(0).id);
    EXPECT_EQ(bob.get("/user_new/allowInbox", "inboxInfo", "delete::" + unwanted)->message,
        "allow_ok?delete?" + unwanted);
    EXPECT_TRUE(bob.get("/user_new/getInbox", "inboxInfo", "1002")->inboxList.empty());

    // 86400 seconds is one day, enough to renew the gift allowance; Alice's session still works
    // after it.
    server.clock().advance(86400);
    EXPECT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "send_gift_ok?1002");
}

// The friends have not logged in when the list is read, so what it shows comes from the sandbox
// configuration.
TEST(Social, SandboxFriendsWhoPlayHaveAccountsFromTheStartWithTheirLevelAndNameParts)
{
    ServerHarness server([](ServerConfig& c) {
        // Three friends are named but one is expected: Bob has not logged in here, as he had in
        // the test above, and Dan's last value is 0 where Cara's is 5, her level.
        c.facebookSandbox[0].friends = { "1002", "1003", "1004" };
        c.facebookSandbox.push_back(
            { "fb-token-cara", "1003", "Cara Lee Ames", "https://127.0.0.1/pic/cara.png", { "1001" }, 5 });
        // A friend who does not play is not listed.
        c.facebookSandbox.push_back({ "fb-token-dan", "1004", "Dan", "", { "1001" }, 0 });
    });
    server.login("dev-a", "fb-token-alice");
    auto reply = server.call("/user_new/getPlayingFriendList", "friendInfo", "fb-token-alice::1001");
    ASSERT_EQ(reply->status, 0);
    ASSERT_EQ(reply->friendList.size(), 1u);
    const FriendData& cara = reply->friendList[0];
    EXPECT_EQ(cara.friendId, "1003");
    // The name is divided at its first space: "Cara Lee Ames" becomes "Cara" and "Lee Ames".
    EXPECT_EQ(cara.firstName, "Cara");
    EXPECT_EQ(cara.lastName, "Lee Ames");
    EXPECT_EQ(cara.pictureUrl, "https://127.0.0.1/pic/cara.png");
    EXPECT_EQ(cara.level, 5);
    // Cara's account is the one her first Facebook login finds, at her level.
    EXPECT_EQ(server.login("dev-c", "fb-token-cara")->playerData.level, 5);
}

// One configuration feeds every check here, so the expected values below are the ones set in it.
TEST(Notices, ServerCheckEventsPicturesPrivacyAndTokens)
{
    char pattern[] = "/tmp/pellamor-pictures-XXXXXX";
    std::string pictures = mkdtemp(pattern);
    std::ofstream(pictures + "/promo1.png", std::ios::binary) << "PNG-BYTES";
    ServerHarness server([&](ServerConfig& c) {
        c.picturesDir = pictures;
        c.maintenanceNotice = "Back at ten";
        c.updateVersion = "1.4.0";
        c.updateNotice = "A new version";
        c.event.id = 2;
        // No such file is created, since the test looks at the link and does not fetch the
        // picture.
        c.event.picture = "event2.png";
        c.event.productIds = { "com.corvane.pellamor.iap.coins1000" };
        c.event.buttonNames = { "btn_buy.png" };
        c.event.buttonPositions = { { 100, 50.5 } };
        c.promotions = { { "promo1.png", "promo1_pop.png", "https://example.com/game", 50, 7, 3 } };
    });
    auto check = parseReply(server.client().post("/notice/checkMaintenanceData", "clientInfo",
        "android-1::1.3.3::en::android::com.corvane.Pellamor::google"));
    ASSERT_EQ(check->status, 0);
    EXPECT_EQ(check->maintainNotice, "Back at ten");
    EXPECT_EQ(check->updateVersion, "1.4.0");
    // The client reports 1.3.3 and the notice names 1.4.0, yet a newer version alone does not
    // force the upgrade.
    EXPECT_FALSE(check->forceUpgrade);

    auto event = parseReply(
        server.client().raw("/notice/checkEvent?lang=en&platform=google&bundle_id=com.corvane.Pellamor"));
    EXPECT_EQ(event->eventNotice.id, 2);
    // The configuration holds a bare file name; the server puts its public address and "/images/"
    // in front.
    EXPECT_EQ(event->eventNotice.picture, server.config().publicUrl + "/images/event2.png");
    EXPECT_EQ(event->eventNotice.productIds.size(), 1u);
    EXPECT_EQ(event->promotion.status, 3);
    EXPECT_EQ(event->promotion.openProbability, 50);
    EXPECT_EQ(server.login("dev-n")->promotion.picture, server.config().publicUrl + "/images/promo1.png");

    // Filled in by each raw() call with that reply's HTTP status, so it must be read before the
    // next one.
    int http = 0;
    EXPECT_EQ(server.client().raw("/images/promo1.png", &http), "PNG-BYTES");
    EXPECT_EQ(http, 200);
    server.client().raw("/images/../pellamor.db", &http);
    EXPECT_NE(http, 200);
    EXPECT_NE(server.client().raw("/privacy?p=google", &http).find("<html"), std::string::npos);
    EXPECT_EQ(http, 200);

    // Fields are separated by "::", so the single colon in "fcm:token-123" stays inside the token,
    // as the database query confirms.
    auto token = parseReply(server.client().post("/user_new/setNotificationToken", "tokenInfo",
        "device-1::android-1::fcm:token-123::com.corvane.Pellamor::en"));
    EXPECT_EQ(token->status, 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM tokens WHERE token = 'fcm:token-123'"), 1);
    std::filesystem::remove_all(pictures);
}

TEST(Notices, WithoutAPublicAddressPictureLinksPointAtThisServerAndServedPicturesAreCounted)
{
    char pattern[] = "/tmp/pellamor-pictures-XXXXXX";
    std::string pictures = mkdtemp(pattern);
    std::ofstream(pictures + "/ev.png", std::ios::binary) << "PNG";
    ServerHarness server([&](ServerConfig& c) {
        c.publicUrl.clear();
        c.picturesDir = pictures;
        c.event.id = 1;
        c.event.picture = "ev.png";
    });
    // The port is part of the expected link because the server has to build it from its own
    // address.
    const std::string link
        = "https://127.0.0.1:" + std::to_string(server.clientPort()) + "/Pellamor/images/ev.png";
    EXPECT_EQ(server.login("dev-p")->eventNotice.picture, link);
    EXPECT_EQ(server.picturesServed(), 0u) << "game requests are not pictures";
    int http = 0;
    EXPECT_EQ(server.client().raw("/images/ev.png", &http), "PNG");
    // A missing picture still raises the counter, so this request and the one above make 2.
    server.client().raw("/images/missing.png", &http);
    EXPECT_EQ(http, 404);
    EXPECT_EQ(server.picturesServed(), 2u);
    std::filesystem::remove_all(pictures);
}
