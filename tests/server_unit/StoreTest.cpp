#include "server/AccountStore.h"
#include "server/SqliteDatabase.h"
#include "server/PurchaseLedger.h"
#include "server/Statement.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct TempDatabase {
    std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("pellamor-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    TempDatabase() { clean(); }
    ~TempDatabase() { clean(); }
    void clean()
    {
        for (const char* suffix : { "", "-wal", "-shm" }) {
            std::filesystem::remove(path.string() + suffix);
        }
    }
};

} // namespace

TEST(Store, SchemaIsVersionedAndReopens)
{
    TempDatabase file;
    {
        SqliteDatabase db(file.path.string());
        ASSERT_TRUE(db.open(Database::Sync::Full));
        Statement mode = db.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.text(0), "wal");
    }
    SqliteDatabase again(file.path.string());
    ASSERT_TRUE(again.open(Database::Sync::Normal));
    Statement version = again.prepare("PRAGMA user_version");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.integer(0), Database::kSchemaVersion);
}

TEST(Store, NewerSchemaIsRefused)
{
    TempDatabase file;
    {
        SqliteDatabase db(file.path.string());
        ASSERT_TRUE(db.open(Database::Sync::Full));
        db.exec("PRAGMA user_version=99");
    }
    SqliteDatabase again(file.path.string());
    EXPECT_FALSE(again.open(Database::Sync::Full));
}

TEST(Store, AnOrderIsRecordedOnce)
{
    TempDatabase file;
    SqliteDatabase db(file.path.string());
    ASSERT_TRUE(db.open(Database::Sync::Full));
    PurchaseLedger ledger(db);
    EXPECT_TRUE(ledger.record("GPA.1", 1, "p", 5, 10));
    EXPECT_FALSE(ledger.record("GPA.1", 1, "p", 5, 11));
    EXPECT_FALSE(ledger.record("GPA.1", 2, "q", 6, 12));
    EXPECT_TRUE(ledger.record("GPA.2", 1, "p", 5, 13));
}

TEST(Store, TextWithSqlIsStoredAsText)
{
    TempDatabase file;
    SqliteDatabase db(file.path.string());
    ASSERT_TRUE(db.open(Database::Sync::Full));
    AccountStore accounts(db);
    Account a;
    a.userCode = "123456789";
    a.authType = "G";
    a.facebookName = "x'); DROP TABLE accounts; --";
    accounts.insert(a, 1);
    accounts.bindDevice("dev' OR '1'='1", a.id);
    EXPECT_FALSE(accounts.byDevice("anything"));
    ASSERT_TRUE(accounts.byDevice("dev' OR '1'='1"));
    EXPECT_EQ(accounts.byId(a.id)->facebookName, a.facebookName);
}
