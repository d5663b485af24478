// A session for each login: economy requests name the player by user id, and only the device that
// logged in as that player may spend for it.

#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/SessionDevice.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

TEST(Sessions, OnlyTheDeviceThatLoggedInSpendsForThePlayer)
{
    ServerHarness server([](ServerConfig& c) { c.requireSessions = true; });
    SessionDevice owner(server, "device-owner");
    SessionDevice other(server, "device-other");
    const auto login = owner.login();
    ASSERT_TRUE(login);
    const int userId = login->playerData.userId;
    EXPECT_NE(owner.setCookie.find("pellamor_session="), std::string::npos);
    EXPECT_NE(owner.setCookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(owner.setCookie.find("Secure"), std::string::npos);
    const std::string buy = std::to_string(userId) + "::1::1::1.3.3";

    // Another device, with no session and then with a session of its own player, is refused.
    EXPECT_EQ(other.get("/user_new/getGameInfo", "playInfo", buy)->status, 2);
    ASSERT_EQ(other.login()->status, 0);
    EXPECT_EQ(other.get("/user_new/getGameInfo", "playInfo", buy)->status, 2);
    EXPECT_EQ(other
                  .get("/user_new/setBuyKeys", "buyKeysInfo",
                      std::to_string(userId) + "::com.corvane.pellamor.iap.keys5")
                  ->status,
        2);
    EXPECT_EQ(other.get("/user_new/resetBonusTime", "resetInfo", std::to_string(userId))->status, 2);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM rounds WHERE user_id = " + std::to_string(userId)), 0);
    const std::int64_t coins
        = server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId));

    // The owner's own session spends.
    auto bought = owner.get("/user_new/getGameInfo", "playInfo", buy);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->status, 0) << bought->message;
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM rounds WHERE user_id = " + std::to_string(userId)), 1);
    EXPECT_EQ(server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId)), coins);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM sessions WHERE token_hash LIKE '%"
                  + owner.setCookie.substr(17, 64) + "%'"),
        0)
        << "the token itself is not stored";
}

} // namespace
