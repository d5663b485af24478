// The database's faults answered honestly on PostgreSQL: a COMMIT whose connection goes away answers
// "outcome unknown", never "nothing was changed"; pooled connections that the database dropped (a
// restart) heal on the request that finds them dead, which is answered as if nothing had happened.
// Run on the throw-away cluster of the PostgreSQL test run.

#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOutcomeUnknown = 10;
constexpr int kNothingChanged = 9;

class PostgresFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.database().postgres()) {
            GTEST_SKIP() << "PostgreSQL faults: run in the PostgreSQL test run";
        }
    }

    // Every backend of the server's database but the test's own, as a restart of PostgreSQL would.
    void dropServerConnections()
    {
        server.database().text("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    }

    ServerHarness server { [](ServerConfig& c) {
        c.threads = 4;
    } };
};

TEST_F(PostgresFaults, ACommitCutOffAnswersOutcomeUnknownAndTheNextRequestsAreServed)
{
    const auto login = server.login("device-commit");
    ASSERT_EQ(login->status, 0);
    const std::string id = std::to_string(login->playerData.userId);
    // The connection ends at COMMIT of the next change of this account: a deferred trigger fires
    // at COMMIT and terminates its own backend.
    server.database().text(
        "CREATE FUNCTION cut_commit() RETURNS trigger AS $$ BEGIN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$ LANGUAGE plpgsql");
    server.database().text("CREATE CONSTRAINT TRIGGER cut AFTER UPDATE ON accounts DEFERRABLE INITIALLY "
                           "DEFERRED FOR EACH ROW WHEN (NEW.id = "
        + id + ") EXECUTE FUNCTION cut_commit()");
    const auto bought
        = server.call("/user_new/setBuyKeys", "buyKeysInfo", id + "::com.corvane.pellamor.iap.keys5");
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->status, kOutcomeUnknown) << bought->message;
    EXPECT_NE(bought->status, kNothingChanged);

    // The dead connection heals on the next request it serves.
    server.database().text("DROP TRIGGER cut ON accounts");
    for (int i = 0; i < 8; ++i) {
        const auto again = server.login("device-after-" + std::to_string(i));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 0) << again->message;
    }
}

TEST_F(PostgresFaults, PooledConnectionsDroppedByTheDatabaseHealWithoutARefusal)
{
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(server.login("warm-" + std::to_string(i))->status, 0);
    }
    dropServerConnections();
    for (int i = 0; i < 16; ++i) {
        const auto login = server.login("after-restart-" + std::to_string(i));
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, 0) << login->message;
    }
}

TEST_F(PostgresFaults, AHeldRowAnswersBusyWithinTheLockTimeoutWhileOtherPlayersAreServed)
{
    const auto login = server.login("device-held");
    ASSERT_EQ(login->status, 0);
    const std::string id = std::to_string(login->playerData.userId);
    // Another session holds the player's row, as a stuck tool or a slow migration would.
    server.database().text("BEGIN");
    server.database().text("SELECT id FROM accounts WHERE id = " + id + " FOR UPDATE");
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<std::future<std::unique_ptr<ResponsePacket>>> held;
    for (int i = 0; i < 6; ++i) {
        held.push_back(std::async(std::launch::async, [&] {
            return server.call(
                "/user_new/setBuyKeys", "buyKeysInfo", id + "::com.corvane.pellamor.iap.keys5");
        }));
    }
    // Other players are served at once beside the held ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 4; ++i) {
        const auto other = Clock::now();
        TestClient client(server.clientPort(), server.caFile());
        const auto reply = parseReply(client.get("/user_new/loginUser", "loginInfo",
            "device-beside-" + std::to_string(i) + "::m::o::en::b::1.3.3::::i::"));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 0);
        EXPECT_LT(Clock::now() - other, std::chrono::seconds(1)) << "another player waited";
    }
    // The player's requests queue one after another, each giving up after the 2 s lock timeout.
    for (auto& reply : held) {
        const auto answer = reply.get();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, kNothingChanged);
        EXPECT_EQ(answer->message, "server busy, try again; nothing was changed");
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6 * 2 + 4))
        << "each held request within its timeout";
    server.database().text("ROLLBACK");
    EXPECT_EQ(server.scalar("SELECT keys FROM accounts WHERE id = " + id), login->playerData.keys);
}

} // namespace

namespace {

// Polls "/health/ready" for up to five seconds until it answers `wanted`; the last status seen.
int readinessBecomes(ServerHarness& server, int wanted)
{
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        server.client().raw("/health/ready", &status);
        if (status == wanted) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return status;
}

// A balancer asks "/health/ready": a database that stops taking connections makes the process not
// ready within about a second, and ready again once it answers, while "/health/alive" stays 200.
TEST_F(PostgresFaults, ReadinessFollowsTheDatabase)
{
    EXPECT_EQ(readinessBecomes(server, 200), 200);
    const std::string name = server.database().text("SELECT current_database()");
    server.database().text("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS false");
    dropServerConnections();
    EXPECT_EQ(readinessBecomes(server, 503), 503);
    int alive = 0;
    server.client().raw("/health/alive", &alive);
    EXPECT_EQ(alive, 200);
    server.database().text("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS true");
    EXPECT_EQ(readinessBecomes(server, 200), 200);
}

} // namespace
