/*
 * Runs the stores against a real database, SQLite or PostgreSQL depending on the run: schema
 * versions and upgrades, text that looks like SQL, and writes that may succeed once. OpenDatabase
 * gives a test its own database, which the test must still open before a store uses it. Its reopen
 * plays a server restart on the same data; stores are built on one Database object, so a reopen
 * calls for new ones.
 */
#include "server/storage/AccountStore.h"
#include "server/storage/InboxStore.h"
#include "server/storage/PurchaseLedger.h"
#include "server/storage/RoundStore.h"
#include "server/storage/StartupRewardLedger.h"
#include "server/storage/Statement.h"

#include "tests/server_unit/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A fresh database of this run's backend (SQLite file, or PostgreSQL in the PostgreSQL run), opened.
struct OpenDatabase {
    std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("pellamor-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    // The comma runs clean before TestDatabase is built, which clears files left by a run that
    // broke off. The members depend on their order: clean and fresh need path, and fresh gives db
    // its location.
    TestDatabase fresh { (clean(), path.string()) };
    std::unique_ptr<Database> db = Database::forLocation(fresh.location(), 1);
    ~OpenDatabase()
    {
        // The database object goes first, so that it no longer holds the files when they are
        // removed.
        db.reset();
        clean();
    }
    int clean()
    {
        for (const char* suffix : { "", "-wal", "-shm" }) {
            std::filesystem::remove(path.string() + suffix);
        }
        return 0;
    }
    Database& reopen()
    {
        // The new object is made before the assignment destroys the old one, so for a moment both
        // exist, and references to the old Database end here. The caller still has to open the new
        // one.
        db = Database::forLocation(fresh.location(), 1);
        return *db;
    }
};

} // namespace

TEST(Store, SchemaIsVersionedAndReopens)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    if (file.fresh.postgres()) {
        EXPECT_EQ(file.fresh.scalar("SELECT version FROM schema_version"), Database::kSchemaVersion);
    } else {
        // The statement lives in this block so that it is gone before reopen destroys its
        // database.
        Statement mode = file.db->prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.text(0), "wal");
    }
    Database& again = file.reopen();
    ASSERT_TRUE(again.open(Database::Sync::Normal));
    if (file.fresh.postgres()) {
        EXPECT_EQ(file.fresh.scalar("SELECT COUNT(*) FROM schema_version"), 1);
    } else {
        EXPECT_EQ(file.fresh.scalar("PRAGMA user_version"), Database::kSchemaVersion);
    }
}

// A database of the first version (rounds without their seed) is brought up to date on open; its
// rounds stay, seedless, and a round bought after keeps its seed.
TEST(Store, AFirstVersionDatabaseIsUpgradedInPlace)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    AccountStore accounts(*file.db);
    Account a;
    a.userCode = "987654321";
    a.authType = "G";
    accounts.insert(a, 1);
    RoundStore rounds(*file.db);
    const std::int64_t old = rounds.open(a.id, 1, 1, 1, 5, 1234);
    // Turns the current schema back into version 1 by hand. The seed 1234 goes with the column, so
    // the round must come back without one.
    file.db->exec("ALTER TABLE rounds DROP COLUMN seed");
    file.db->exec(file.fresh.postgres() ? "UPDATE schema_version SET version = 1" : "PRAGMA user_version=1");

    Database& again = file.reopen();
    ASSERT_TRUE(again.open(Database::Sync::Full));
    RoundStore upgraded(again);
    const std::optional<Round> kept = upgraded.byId(old);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->seed);
    const std::optional<Round> fresh = upgraded.byId(upgraded.open(a.id, 1, 2, 2, 6, 99));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->seed, std::optional<std::uint64_t>(99));
    EXPECT_EQ(file.fresh.scalar(
                  file.fresh.postgres() ? "SELECT MAX(version) FROM schema_version" : "PRAGMA user_version"),
        Database::kSchemaVersion);
}

TEST(Store, NewerSchemaIsRefused)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    // This relies on kSchemaVersion staying below 99.
    file.db->exec(
        file.fresh.postgres() ? "UPDATE schema_version SET version = 99" : "PRAGMA user_version=99");
    EXPECT_FALSE(file.reopen().open(Database::Sync::Full));
}

TEST(Store, AnOrderIsRecordedOnce)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    PurchaseLedger ledger(*file.db);
    EXPECT_TRUE(ledger.record("GPA.1", 1, "p", 5, 10));
    EXPECT_FALSE(ledger.record("GPA.1", 1, "p", 5, 11));
    EXPECT_FALSE(ledger.record("GPA.1", 2, "q", 6, 12));
    EXPECT_TRUE(ledger.record("GPA.2", 1, "p", 5, 13));
}

TEST(Store, TextWithSqlIsStoredAsText)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    AccountStore accounts(*file.db);
    Account a;
    a.userCode = "123456789";
    a.authType = "G";
    // The quote, the comment mark and both placeholder styles, ?1 and $1, must come back
    // unchanged.
    a.facebookName = "x'); DROP TABLE accounts; -- ?1 $1";
    accounts.insert(a, 1);
    accounts.bindDevice("dev' OR '1'='1", a.id);
    EXPECT_FALSE(accounts.byDevice("anything"));
    ASSERT_TRUE(accounts.byDevice("dev' OR '1'='1"));
    EXPECT_EQ(accounts.byId(a.id)->facebookName, a.facebookName);
}

// Every grant that must happen once is a write that succeeds once: a second try changes nothing
// and says so, whichever request (or server process) comes second.
TEST(Store, OnceOnlyWritesSucceedOnce)
{
    OpenDatabase file;
    ASSERT_TRUE(file.db->open(Database::Sync::Full));
    AccountStore accounts(*file.db);
    Account a;
    a.userCode = "987654321";
    a.authType = "G";
    a.bonusAt = 100;
    accounts.insert(a, 1);
    // The copy still carries the id of a, so the insert has to assign a new one.
    Account b = a;
    b.userCode = "987654322";
    accounts.insert(b, 1);
    EXPECT_NE(a.id, b.id);
    // The second argument is the value expected in the row: after 100 became 200, a second try
    // that still names 100 finds no match and fails.
    EXPECT_TRUE(accounts.advanceBonus(a.id, 100, 200));
    EXPECT_FALSE(accounts.advanceBonus(a.id, 100, 300));
    EXPECT_EQ(accounts.byId(a.id)->bonusAt, 200);

    RoundStore rounds(*file.db);
    std::int64_t round = rounds.open(a.id, 1, 2, 10, 5, 77);
    EXPECT_GT(rounds.open(a.id, 1, 2, 10, 5, 77), round);
    EXPECT_TRUE(rounds.markPiece(round));
    EXPECT_FALSE(rounds.markPiece(round));

    StartupRewardLedger rewards(*file.db);
    EXPECT_TRUE(rewards.grant(a.id, "tutorial", 1));
    EXPECT_FALSE(rewards.grant(a.id, "tutorial", 2));
    EXPECT_TRUE(rewards.granted(a.id, "tutorial"));

    InboxStore inbox(*file.db);
    // The limit is part of the text passed, so the three series of five sends are counted apart;
    // with limit 3, three sends succeed and two are refused.
    for (int limit : { 0, 1, 3 }) {
        int sent = 0;
        for (int i = 0; i < 5; ++i) {
            sent += inbox.countSend("1001", 7, "gift" + std::to_string(limit), limit) ? 1 : 0;
        }
        EXPECT_EQ(sent, limit);
    }
    EXPECT_GT(inbox.add({ 0, "1002", "1001", "gift", 1 }, 5), 0);
}
