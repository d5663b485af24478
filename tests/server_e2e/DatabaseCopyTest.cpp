// An SQLite deployment copied into an empty PostgreSQL database (server/copy-sqlite-to-postgres.sh):
// every row arrives, the players play on where they left off, new rows take ids after the copied
// ones, and a database that already holds rows is refused.
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

// Runs the copy script and returns its exit code, or -1 when the shell did not end by exiting, so
// a run ended by a signal cannot pass for the 0 or 1 the test expects.
int runCopy(const std::string& source, const std::string& target)
{
    const std::string command = std::string("SERVER='") + PELLAMOR_SERVER_BINARY + "' bash '" + PELLAMOR_COPY_SCRIPT
        + "' '" + source + "' '" + target + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DatabaseCopy, AnSqliteDeploymentMovesIntoPostgresWhole)
{
    char pattern[] = "/tmp/pellamor-copy-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    TestDatabase target(folder + "/unused.db");
    if (!target.postgres()) {
        // GTEST_SKIP returns from the test, so the folder has to be removed first.
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "the copy's target is PostgreSQL: run in the PostgreSQL test run";
    }
    const std::string source = folder + "/source.db";
    int userId = 0;
    std::int64_t coins = 0;
    {
        // The harness lives only in this block, so its server is gone before the script reads the
        // source file.
        ServerHarness sqlite([&source](ServerConfig& config) { config.databasePath = source; });
        auto login = sqlite.login("copy-device");
        ASSERT_EQ(login->status, 0);
        userId = login->playerData.userId;
        const int round = sqlite.buyRound(userId, 1, 1)->config.round;
        ASSERT_EQ(sqlite.report(reportFields(userId, 3, 10, 0, 0, {}, -1, round))->status, 0);
        // Read from the table and not worked out from the 10 coins reported, because a report
        // books only what its round allows.
        coins = sqlite.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId));
    }
    ASSERT_EQ(runCopy(source, target.location()), 0);
    for (const char* table : { "accounts", "devices", "rounds", "reports", "sessions", "audit" }) {
        TestDatabase file(TestDatabase::Existing { source });
        EXPECT_EQ(target.scalar(std::string("SELECT COUNT(*) FROM ") + table),
            file.scalar(std::string("SELECT COUNT(*) FROM ") + table))
            << table;
    }
    // The first copy filled the target, so the same command must now fail, and with exactly 1,
    // which tells a refusal from the -1 of a broken run.
    EXPECT_EQ(runCopy(source, target.location()), 1) << "a target with rows is refused";

    ServerHarness moved([&target](ServerConfig& config) { config.databasePath = target.location(); });
    // The device name is all that links this login to the old account, so the devices row must
    // have arrived with it.
    auto again = moved.login("copy-device");
    ASSERT_EQ(again->status, 0);
    EXPECT_EQ(again->playerData.userId, userId);
    EXPECT_EQ(again->playerData.coins, coins);
    auto fresh = moved.login("another-device");
    ASSERT_EQ(fresh->status, 0);
    // Rows copied without moving the id counter past them would make this login collide or get a
    // lower id.
    EXPECT_GT(fresh->playerData.userId, userId) << "new ids follow the copied ones";
    std::filesystem::remove_all(folder);
}

} // namespace
