#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

std::string paylogQuery(int userId, const std::string& orderId, const std::string& productId)
{
    return "/user_new/setPaylog?data=google::" + std::to_string(userId)
        + "::com.corvane.Pellamor&receipt=" + TestClient::payload(receiptFields(orderId, productId));
}

} // namespace

TEST(AccountLife, GuestFromLoginToDeletion)
{
    ServerHarness server;
    auto login = server.login("device-A");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 0) << login->message;
    const int id = login->playerData.userId;
    const std::string code = login->playerData.userCode;
    ASSERT_GE(id, 1);
    EXPECT_EQ(code.size(), 9u);
    EXPECT_EQ(login->playerData.authType, "G");
    EXPECT_EQ(login->playerData.level, 1);
    EXPECT_EQ(login->playerData.coins, 1000);
    EXPECT_EQ(login->playerData.chips, 20);
    EXPECT_GE(login->config.playerCount, 1);
    EXPECT_EQ(login->collectionList.size(), 10u);
    EXPECT_EQ(server.login("device-A")->playerData.userId, id);

    // Start-up reward: offered, claimed in the clear, then gone.
    auto offer = server.call(
        "/user_new/getRewardInfo", "rewardInfo", std::to_string(id) + "::1.3.3::en::android::google");
    EXPECT_EQ(offer->hasReward, 1);
    EXPECT_FALSE(offer->rewardDescription.empty());
    const std::string claim
        = "/user_new/setRewardFromGame?rewardInfo=" + std::to_string(id) + "::1::1.3.3::en::android";
    auto claimed = parseReply(server.client().raw(claim));
    EXPECT_EQ(claimed->status, 0);
    EXPECT_EQ(claimed->playerData.coins, 1500);
    EXPECT_EQ(claimed->playerData.chips, 30);
    EXPECT_NE(parseReply(server.client().raw(claim))->status, 0);
    EXPECT_EQ(server
                  .call("/user_new/getRewardInfo", "rewardInfo",
                      std::to_string(id) + "::1.3.3::en::android::google")
                  ->hasReward,
        0);

    // Daily bonus: level part 20 for level 1, then not before a day has passed.
    auto bonus = server.call("/user_new/resetBonusTime", "resetInfo", std::to_string(id));
    EXPECT_EQ(bonus->playerData.chips, 50);
    EXPECT_EQ(bonus->playerData.bonusDate, 86400.0f);
    EXPECT_NE(server.call("/user_new/resetBonusTime", "resetInfo", std::to_string(id))->status, 0);
    server.clock().advance(86400);
    EXPECT_EQ(server.call("/user_new/resetBonusTime", "resetInfo", std::to_string(id))->playerData.chips, 70);

    // A round: the price is settled with the report, which levels the player up.
    auto round = server.buyRound(id, 2, 1);
    ASSERT_EQ(round->status, 0) << round->message;
    EXPECT_EQ(round->playerData.chips, 70);
    const int roundId = round->config.round;
    EXPECT_GE(roundId, 1);
    auto finished = server.report(reportFields(id, 150, 200, 3, 1, {}, -2, roundId));
    ASSERT_EQ(finished->status, 0) << finished->message;
    EXPECT_EQ(finished->playerData.level, 2);
    EXPECT_EQ(finished->playerData.exp, 150);
    EXPECT_EQ(finished->playerData.minExp, 100);
    EXPECT_EQ(finished->playerData.maxExp, 300);
    EXPECT_EQ(finished->playerData.chips, 71);
    EXPECT_EQ(finished->playerData.coins, 1700);
    EXPECT_EQ(finished->playerData.keys, 4);
    EXPECT_GE(finished->config.playerCount, 1);

    // Coin purchases answer with a message, as the shop requires.
    auto keys = server.call(
        "/user_new/setBuyKeys", "buyKeysInfo", std::to_string(id) + "::com.corvane.pellamor.iap.keys5");
    EXPECT_EQ(keys->status, 0);
    EXPECT_FALSE(keys->message.empty());
    EXPECT_EQ(keys->playerData.coins, 700);
    EXPECT_EQ(keys->playerData.keys, 9);
    auto items = server.call(
        "/user_new/setBuyItems", "buyItemsInfo", std::to_string(id) + "::com.corvane.pellamor.iap.power3");
    EXPECT_FALSE(items->message.empty());
    EXPECT_EQ(items->playerData.coins, 0);
    EXPECT_EQ(items->playerData.itemCoins + items->playerData.itemChips + items->playerData.itemSingle, 3);
    EXPECT_NE(server
                  .call("/user_new/setBuyItems", "buyItemsInfo",
                      std::to_string(id) + "::com.corvane.pellamor.iap.power3")
                  ->status,
        0);

    // A store purchase reported twice is granted once; another order is granted again.
    auto bought = parseReply(
        server.client().raw(paylogQuery(id, "GPA.1111-2222", "com.corvane.pellamor.iap.chips100")));
    ASSERT_EQ(bought->status, 0) << bought->message;
    EXPECT_EQ(bought->playerData.chips, 171);
    auto again = parseReply(
        server.client().raw(paylogQuery(id, "GPA.1111-2222", "com.corvane.pellamor.iap.chips100")));
    EXPECT_EQ(again->status, 0);
    EXPECT_EQ(again->playerData.chips, 171);
    EXPECT_EQ(
        parseReply(server.client().raw(paylogQuery(id, "GPA.3333", "com.corvane.pellamor.iap.coins1000")))
            ->playerData.coins,
        1000);

    // Restore on another device with the Support ID and the level; a wrong level is refused.
    auto other = server.login("device-B");
    const std::string otherCode = other->playerData.userCode;
    ASSERT_NE(other->playerData.userId, id);
    auto wrong = server.call(
        "/user_new/restoreUser", "user_info", code + "::3::" + otherCode + "::device-B::info::");
    EXPECT_NE(wrong->status, 0);
    auto restored = server.call(
        "/user_new/restoreUser", "user_info", code + "::2::" + otherCode + "::device-B::info::");
    ASSERT_EQ(restored->status, 0) << restored->message;
    EXPECT_EQ(server.login("device-B")->playerData.userId, id);

    // Deletion from a device of the account; a stranger's device may not delete it.
    EXPECT_NE(server.call("/user_new/deleteUserData", "user_info", code + "::device-C::info")->status, 0);
    auto deleted = server.call("/user_new/deleteUserData", "user_info", code + "::device-B::info");
    EXPECT_EQ(deleted->status, 0) << deleted->message;
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM accounts WHERE id = " + std::to_string(id)), 0);
    auto fresh = server.login("device-A");
    EXPECT_NE(fresh->playerData.userId, id);
    EXPECT_EQ(fresh->playerData.coins, 1000);
    // The deleted player's order stays spent.
    EXPECT_EQ(parseReply(server.client().raw(paylogQuery(
                             fresh->playerData.userId, "GPA.1111-2222", "com.corvane.pellamor.iap.chips100")))
                  ->playerData.chips,
        20);
}

TEST(AccountLife, FacebookLoginOnlyThroughTheVerifierAndLinksTheGuest)
{
    ServerHarness server;
    auto guest = server.login("device-F");
    EXPECT_NE(server.login("device-F", "forged-token")->status, 0);
    auto linked = server.login("device-F", "fb-token-alice");
    ASSERT_EQ(linked->status, 0) << linked->message;
    EXPECT_EQ(linked->playerData.userId, guest->playerData.userId);
    EXPECT_EQ(linked->playerData.facebookId, "1001");
    EXPECT_EQ(linked->playerData.facebookName, "Alice");
    EXPECT_EQ(linked->playerData.authType, "FB");
    // The same Facebook account from another device is the same player.
    EXPECT_EQ(server.login("device-G", "fb-token-alice")->playerData.userId, guest->playerData.userId);
    // A Facebook-linked account cannot be taken over through the restore dialog.
    auto newcomer = server.login("device-H");
    EXPECT_NE(
        server
            .call("/user_new/restoreUser", "user_info",
                linked->playerData.userCode + "::1::" + newcomer->playerData.userCode + "::device-H::i::")
            ->status,
        0);
}

// A restore try as the game sends it, from a chosen loopback source address.
int restoreFrom(ServerHarness& server, const std::string& address, const std::string& fields)
{
    httplib::SSLClient client("127.0.0.1", server.clientPort());
    client.set_ca_cert_path(server.caFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_interface(address);
    auto reply
        = client.Get(("/Pellamor/user_new/restoreUser?user_info=" + TestClient::payload(fields)).c_str());
    auto packet = reply ? parseReply(reply->body) : nullptr;
    return packet ? packet->status : -100;
}

TEST(AccountLife, RestoreGuessesAreLimitedPerDeviceAndAddressButNeverLockTheOwnerOut)
{
    ServerHarness server([](ServerConfig& c) {
        c.restoreFailuresPerDevice = 3;
        c.restoreFailuresPerAddress = 5;
    });
    const std::string code = server.login("device-V")->playerData.userCode;
    const auto wrong = [&](const std::string& device) {
        return code + "::9::000000000::" + device + "::i::";
    };
    const auto right = [&](const std::string& device) {
        return code + "::1::000000000::" + device + "::i::";
    };

    // One device id: three wrong tries, then even the right answer is refused from it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(restoreFrom(server, "127.0.0.2", wrong("device-A")), 0);
    }
    EXPECT_NE(restoreFrom(server, "127.0.0.2", right("device-A")), 0);
    // One address with fresh device ids: two more, then the address is refused.
    EXPECT_NE(restoreFrom(server, "127.0.0.2", wrong("device-B")), 0);
    EXPECT_NE(restoreFrom(server, "127.0.0.2", wrong("device-C")), 0);
    EXPECT_NE(restoreFrom(server, "127.0.0.2", right("device-D")), 0);
    // Ten wrong tries on the owner's Support ID did not lock the owner out elsewhere.
    EXPECT_EQ(restoreFrom(server, "127.0.0.3", right("device-owner")), 0);
    // Strangers failing from many addresses and devices, as many times as each may: the owner's
    // correct answer from a fresh device and address is still accepted.
    for (int address = 4; address < 24; ++address) {
        for (int i = 0; i < 5; ++i) {
            const std::string device = "device-" + std::to_string(address) + "-" + std::to_string(i);
            EXPECT_NE(restoreFrom(server, "127.0.0." + std::to_string(address), wrong(device)), 0);
        }
    }
    EXPECT_EQ(restoreFrom(server, "127.0.1.1", right("device-fresh")), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind LIKE 'restore_failed%'"), 2 * (5 + 100));

    // A day later everything is open again and the old records are gone.
    server.clock().advance(24 * 3600 + 1);
    EXPECT_NE(restoreFrom(server, "127.0.0.2", wrong("device-A")), 0);
    EXPECT_EQ(restoreFrom(server, "127.0.0.2", right("device-A2")), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind LIKE 'restore_failed%'"), 2);
}
