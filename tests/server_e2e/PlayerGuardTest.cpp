// Every request that reads or changes a player's data acts only for the player of its session: a
// request without one, with another player's, or with the session of a deleted account is refused
// and changes nothing; and the account rules that could be turned against their owner.

#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/SessionDevice.h"
#include "tests/server_e2e/TestClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kNoSessionStatus = 2;

struct Players {
    explicit Players(ServerHarness& server)
        : bob(server, "device-bob")
        , alice(server, "device-alice")
        , doomed(server, "device-doomed")
        , stranger(server, "device-stranger")
    {
        bobRecord = bob.login("fb-token-bob")->playerData;
        alice.login("fb-token-alice");
        const PlayerData gone = doomed.login()->playerData;
        // The doomed guest deletes its own account; its cookie stays with the device.
        EXPECT_EQ(
            doomed.get("/user_new/deleteUserData", "user_info", gone.userCode + "::device-doomed::x")->status,
            0);
    }

    SessionDevice bob;
    SessionDevice alice;
    SessionDevice doomed;
    SessionDevice stranger; // never logs in
    PlayerData bobRecord;
};

TEST(PlayerGuard, EveryRequestForAPlayersDataNeedsThatPlayersSessionAndRefusedOnesChangeNothing)
{
    ServerHarness server([](ServerConfig& c) { c.requireSessions = true; });
    Players players(server);
    const PlayerData& bob = players.bobRecord;
    const std::string id = std::to_string(bob.userId);
    // A gift from Alice waits in Bob's inbox.
    ASSERT_EQ(players.alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message,
        "send_gift_ok?1002");
    const auto inbox = players.bob.get("/user_new/getInbox", "inboxInfo", "1002");
    ASSERT_EQ(inbox->inboxList.size(), 1u);
    const std::string giftId = std::to_string(inbox->inboxList[0].id);

    struct Request {
        const char* path;
        const char* parameter;
        std::string fields; // naming Bob
    };
    const Request requests[] = {
        { "/user_new/getRewardInfo", "rewardInfo", id + "::1.3.3::en::com.corvane.Pellamor::google" },
        { "/user_new/resetBonusTime", "resetInfo", id },
        { "/user_new/getGameInfo", "playInfo", id + "::1::1::1.3.3" },
        { "/user_new/finishGame", "finishInfo", id + "::0::0::0::0::0::0::0::0::0::0::0::0" },
        { "/user_new/setCollectionInfo", "collectionInfo", id + "::0::0" },
        { "/user_new/deleteUserData", "user_info", bob.userCode + "::device-bob::x" },
        { "/user_new/setBuyItems", "buyItemsInfo", id + "::com.corvane.pellamor.iap.power3" },
        { "/user_new/setBuyKeys", "buyKeysInfo", id + "::com.corvane.pellamor.iap.keys5" },
        { "/user_new/getPlayingFriendList", "friendInfo", "fb-token-bob::1002" },
        { "/user_new/getInbox", "inboxInfo", "1002" },
        { "/user_new/allowInbox", "inboxInfo", "gift::" + giftId },
        { "/user_new/allowInbox", "inboxInfo", "delete::" + giftId },
        { "/user_new/sendGift", "giftInfo", "1002::1001::gift" },
        { "/user_new/sendGift", "giftInfo", "1002::1001::request" },
    };
    struct Attacker {
        const char* name;
        SessionDevice& device;
    };
    const Attacker attackers[] = {
        { "no session", players.stranger },
        { "another player's session", players.alice },
        { "a deleted account's session", players.doomed },
    };
    for (const Request& request : requests) {
        for (const Attacker& attacker : attackers) {
            SCOPED_TRACE(std::string(request.path) + " " + request.fields + ", " + attacker.name);
            const std::string before = server.snapshot();
            auto reply = attacker.device.get(request.path, request.parameter, request.fields);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, kNoSessionStatus) << reply->message;
            EXPECT_EQ(reply->playerData.userId, 0) << "nothing of Bob's record leaves";
            EXPECT_TRUE(reply->inboxList.empty());
            EXPECT_EQ(server.snapshot(), before);
        }
    }
    // A stolen cookie is the one thing that acts for Bob; a stranger with Alice's cookie acts as Alice.
    players.stranger.useCookieOf(players.alice);
    EXPECT_EQ(players.stranger.get("/user_new/getInbox", "inboxInfo", "1002")->status, kNoSessionStatus);

    // Bob's own session is still answered.
    EXPECT_EQ(players.bob.get("/user_new/getInbox", "inboxInfo", "1002")->inboxList.size(), 1u);
    EXPECT_EQ(players.bob.get("/user_new/allowInbox", "inboxInfo", "gift::" + giftId)->status, 0);
    EXPECT_EQ(players.bob.get("/user_new/sendGift", "giftInfo", "1002::1001::gift")->status, 0);
    EXPECT_EQ(players.bob.get("/user_new/getGameInfo", "playInfo", id + "::1::1::1.3.3")->status, 0);
    EXPECT_EQ(
        players.bob.get("/user_new/getPlayingFriendList", "friendInfo", "fb-token-bob::1002")->status, 0);
}

TEST(PlayerGuard, AStoreReceiptNamingAnotherPlayerGrantsButNeverReadsTheirAccount)
{
    ServerHarness server([](ServerConfig& c) {
        c.requireSessions = true;
        c.receiptCheck = "accept_any";
    });
    SessionDevice bob(server, "device-bob");
    SessionDevice mallory(server, "device-mallory");
    const PlayerData victim = bob.login()->playerData;
    mallory.login();
    const auto report = [&](const std::string& order, int userId) {
        return "/user_new/setPaylog?data=google::" + std::to_string(userId)
            + "::com.corvane.Pellamor&receipt="
            + TestClient::payload(receiptFields(order, "com.corvane.pellamor.iap.chips10"));
    };
    // A receipt of Mallory's own, sent in Bob's name: Bob is granted (the store was paid), and the
    // reply carries nothing of Bob's account; sent again, it still reads nothing.
    for (int i = 0; i < 2; ++i) {
        const auto granted = mallory.raw(report("GPA.mallory-1", victim.userId));
        ASSERT_TRUE(granted);
        EXPECT_EQ(granted->status, 0) << granted->message;
        EXPECT_EQ(granted->playerData.userId, 0);
        EXPECT_EQ(granted->playerData.userCode, "");
    }
    EXPECT_EQ(server.scalar("SELECT chips FROM accounts WHERE id = " + std::to_string(victim.userId)),
        victim.chips + 10);
    // Bob's own report comes back with his record.
    const auto own = bob.raw(report("GPA.bob-1", victim.userId));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->playerData.userId, victim.userId);
    EXPECT_EQ(own->playerData.chips, victim.chips + 20);
}

TEST(PlayerGuard, AnExpiredSessionIsRefusedAndAFreshLoginIsAnsweredAgain)
{
    ServerHarness server([](ServerConfig& c) {
        c.requireSessions = true;
        c.sessionLifetimeSeconds = 3600;
    });
    SessionDevice device(server, "device-expiring");
    const std::string id = std::to_string(device.login()->playerData.userId);
    EXPECT_EQ(device.get("/user_new/resetBonusTime", "resetInfo", id)->status, 0);
    server.clock().advance(3601);
    EXPECT_EQ(device.get("/user_new/resetBonusTime", "resetInfo", id)->status, kNoSessionStatus);
    device.login();
    EXPECT_EQ(
        device.get("/user_new/getRewardInfo", "rewardInfo", id + "::1.3.3::en::com.corvane.Pellamor::google")
            ->status,
        0);
}

TEST(PlayerGuard, GiftsAndRequestsGoOnlyToFriendsAndDeletingKeepsTheDaysCounts)
{
    ServerHarness server([](ServerConfig& c) {
        c.requireSessions = true;
        c.giftsPerDay = 1;
        c.facebookSandbox.push_back({ "fb-token-carol", "1003", "Carol", "", {} });
    });
    SessionDevice alice(server, "device-alice");
    SessionDevice carol(server, "device-carol");
    SessionDevice bob(server, "device-bob");
    const PlayerData first = alice.login("fb-token-alice")->playerData;
    bob.login("fb-token-bob");
    carol.login("fb-token-carol");
    for (const char* kind : { "gift", "request" }) {
        auto refused = carol.get("/user_new/sendGift", "giftInfo", std::string("1003::1002::") + kind);
        EXPECT_NE(refused->status, 0) << kind;
        EXPECT_EQ(refused->message, "not a friend");
    }
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM inbox"), 0);

    ASSERT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "send_gift_ok?1002");
    // Deleted and back with Facebook the same day: no second day's gifts.
    ASSERT_EQ(
        alice.get("/user_new/deleteUserData", "user_info", first.userCode + "::device-alice::x")->status, 0);
    const PlayerData again = alice.login("fb-token-alice")->playerData;
    EXPECT_NE(again.userId, first.userId);
    EXPECT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "gift_limit");
    server.clock().advance(24 * 3600);
    EXPECT_EQ(alice.get("/user_new/sendGift", "giftInfo", "1001::1002::gift")->message, "send_gift_ok?1002");
}

TEST(PlayerGuard, AGuestLoginAfterFacebookConnectOnASharedDeviceNeverReachesTheFacebookAccount)
{
    ServerHarness server([](ServerConfig& c) { c.requireSessions = true; });
    SessionDevice phone(server, "shared-phone");
    const PlayerData guest = phone.login()->playerData;
    const PlayerData facebook = phone.login("fb-token-alice")->playerData;
    EXPECT_EQ(facebook.userId, guest.userId) << "the first Facebook login links the device's guest";

    // SWITCH → Play as Guest: a guest account of its own, the same one each time.
    const PlayerData second = phone.login()->playerData;
    EXPECT_NE(second.userId, facebook.userId);
    EXPECT_TRUE(second.facebookId.empty());
    EXPECT_EQ(phone.login()->playerData.userId, second.userId);
    // That guest cannot delete the Facebook account from the device.
    EXPECT_NE(
        phone.get("/user_new/deleteUserData", "user_info", facebook.userCode + "::shared-phone::x")->status,
        0);
    EXPECT_EQ(
        server.scalar("SELECT COUNT(*) FROM accounts WHERE id = " + std::to_string(facebook.userId)), 1);
    // The Facebook account opens again with its token.
    EXPECT_EQ(phone.login("fb-token-alice")->playerData.userId, facebook.userId);
}

} // namespace
