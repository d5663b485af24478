// The shop against a real reference server on loopback over HTTPS: coin purchases through the
// request envelope, and a sandbox store purchase through the purchase report.

#include "../meta/ShopTestSupport.h"

#include "app/ServerUrl.h"
#include "bingo/GameScene.h"
#include "engine/backend/CurlHttpTransport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/SheetCache.h"
#include "engine/testing/FakeEntropySource.h"
#include "host/PendingPurchaseReports.h"
#include "hosts/desktop/DesktopHost.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback port nobody listens on: a stopped server.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class ShopEndToEndTest : public shoptest::ShopFixture {
protected:
    void SetUp() override
    {
        shoptest::ShopFixture::SetUp();
        auto client = std::make_unique<engine::HttpClient>(std::make_unique<engine::CurlHttpTransport>());
        client->setCaFile(server.caFile());
        harness.services().setHttpClient(std::move(client));
        pointAt(server.clientPort());
        NativeHelper::setHost(&host);
        host.config().storeSigningKeyFile = TestCertificates::get().storeKeyFile;

        auto login = server.login("shop-e2e-device");
        ASSERT_NE(login, nullptr);
        ASSERT_GE(login->playerData.userId, 1);
        UserData::getInstance()->refreshWithResponsePacket(*login);
        userId = login->playerData.userId;
    }

    void TearDown() override
    {
        NativeHelper::setHost(nullptr);
        ServerUrl::reset();
        // Closes libcurl's kept-alive connections now, so the server stops without waiting them out.
        harness.services().setHttpClient(
            std::make_unique<engine::HttpClient>(std::make_unique<engine::ScriptedHttpTransport>()));
        shoptest::ShopFixture::TearDown();
    }

    static void pointAt(int port)
    {
        ServerUrl::set("https://127.0.0.1:" + std::to_string(port) + "/Pellamor");
    }

    // Runs frames (and the host's answers) until the shop's purchase is answered; at most 10 s.
    void waitForAnswer()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            NativeHelper::mainThreadQueue().drain();
            harness.driver.advanceFrames(1);
            if (!busy()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no answer from the server";
    }

    std::int64_t stored(const std::string& column) const
    {
        return server.scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    // The profile equals the server's stored account, raised by `chipTallies` Bingo Chips and
    // `singleTallies` single-cell items (a round's pending tallies).
    void expectProfileMatchesServer(int chipTallies = 0, int singleTallies = 0) const
    {
        const PlayerData& player = UserData::getInstance()->playerData;
        EXPECT_EQ(player.coins, stored("coins"));
        EXPECT_EQ(player.chips, stored("chips") + chipTallies);
        EXPECT_EQ(player.keys, stored("keys"));
        EXPECT_EQ(player.itemCoins, stored("item_coins"));
        EXPECT_EQ(player.itemChips, stored("item_chips"));
        EXPECT_EQ(player.itemSingle, stored("item_single") + singleTallies);
        EXPECT_EQ(player.itemDouble, stored("item_double"));
        EXPECT_EQ(player.itemInstant, stored("item_instant"));
        EXPECT_EQ(player.itemChest, stored("item_chest"));
    }

    // A new account holds exactly the price of one power pack and one key pack. Store receipts are
    // verified against the test store key the desktop store signs with.
    ServerHarness server { [](ServerConfig& config) {
        config.newAccount.coins = 700 + 1000;
        config.receiptCheck = "signature";
        config.storePublicKeyFile = TestCertificates::get().storePublicKeyFile;
    } };
    DesktopHost host { harness.services() };
    int userId = 0;
};

TEST_F(ShopEndToEndTest, CoinPacksAndAStorePackReachTheServerAndComeBackIntoTheProfile)
{
    ShopLayer* shop = open(ShopTab::PowerItems);
    const int powerBefore = UserData::getInstance()->getPowerCount();
    ASSERT_TRUE(harness.driver.tap(content("buy1")));
    waitForAnswer();
    EXPECT_GT(UserData::getInstance()->getPowerCount(), powerBefore);
    EXPECT_EQ(stored("coins"), 1000);
    expectProfileMatchesServer();
    EXPECT_EQ(shop->itemSnapshot()[2], UserData::getInstance()->playerData.itemSingle);

    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tab4"));
    const int keysBefore = UserData::getInstance()->playerData.keys;
    ASSERT_TRUE(harness.driver.tap(content("buy17")));
    waitForAnswer();
    EXPECT_GT(UserData::getInstance()->playerData.keys, keysBefore);
    EXPECT_EQ(stored("coins"), 0);
    EXPECT_EQ(text("ShopLayer/content/panel/tabContent/keyBox/keyCount"), std::to_string(stored("keys")));
    expectProfileMatchesServer();

    // Nothing left to pay with: the shop refuses without asking the server.
    ASSERT_TRUE(harness.driver.tap(content("buy17")));
    EXPECT_EQ(text("ShopLayer/popup/panel/title"), "Not Enough Coins");
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("ShopLayer/popup/panel/yes"));
    EXPECT_EQ(shop->currentTab(), ShopTab::Coins);

    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tab3"));
    const std::int64_t chipsBefore = stored("chips");
    ASSERT_TRUE(harness.driver.tap(content("buy12")));
    waitForAnswer();
    EXPECT_GT(stored("chips"), chipsBefore);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases WHERE user_id = " + std::to_string(userId)), 1);
    expectProfileMatchesServer();
    EXPECT_EQ(UserData::getInstance()->panelText().chips, std::to_string(stored("chips")));

    // A store without the signing key: its receipt is refused and nothing is granted.
    host.config().storeSigningKeyFile.clear();
    const std::int64_t chipsSigned = stored("chips");
    ASSERT_TRUE(harness.driver.tap(content("buy12")));
    waitForAnswer();
    EXPECT_EQ(stored("chips"), chipsSigned);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind = 'receipt_refused'"), 1);
}

TEST_F(ShopEndToEndTest, AStorePackBoughtDuringARoundKeepsTheRoundsPendingTallies)
{
    // A round bought from the server and played: the round books the cards' cost when it is built,
    // and what it spends until its report (here a card change and a single-cell item).
    engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    harness.services().setEntropy(std::make_unique<engine::FakeEntropySource>(11));
    auto bought = server.buyRound(userId, 2, 1);
    ASSERT_NE(bought, nullptr);
    ASSERT_EQ(bought->status, 0) << bought->message;
    UserData* profile = UserData::getInstance();
    profile->refreshWithResponsePacket(*bought);
    auto scene = GameScene::scene(1, 2);
    ASSERT_NE(scene, nullptr);
    harness.driver.runScene(scene);
    harness.driver.advance(1);
    profile->setRewardChange(RewardDataType::CHIP_CHANGED, -1);
    profile->setRewardChange(RewardDataType::ITEM_SINGLE, -1);

    ASSERT_TRUE(harness.driver.tap("shop"));
    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tab3"));
    ASSERT_TRUE(harness.driver.tap(content("buy11")));
    waitForAnswer();
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases WHERE user_id = " + std::to_string(userId)), 1);
    const int chipTallies
        = profile->getRewardData(RewardDataType::CHIP_CHANGED) + profile->getRewardData(RewardDataType::COST);
    expectProfileMatchesServer(chipTallies, profile->getRewardData(RewardDataType::ITEM_SINGLE));
    EXPECT_EQ(chipTallies, -2 * 2 - 1);
}

TEST_F(ShopEndToEndTest, AStorePurchaseTheServerNeverHeardOfIsGrantedOnceAfterTheNextLogin)
{
    // The store charges the player while the server is down.
    ShopLayer* shop = open(ShopTab::BingoChips);
    const std::int64_t chipsBefore = stored("chips");
    pointAt(closedPort());
    ASSERT_TRUE(harness.driver.tap(content("buy12")));
    waitForAnswer();
    EXPECT_FALSE(busy()) << "the indicator came down";
    EXPECT_EQ(text("ShopLayer/popup/panel/title"), "Connection Error!");
    ASSERT_EQ(PendingPurchaseReports::kept(harness.services().keyValueStore()).size(), 1u);

    // The server is back and the player logs in again: the kept report goes once and is granted.
    pointAt(server.clientPort());
    auto login = server.login("shop-e2e-device");
    ASSERT_NE(login, nullptr);
    UserData::getInstance()->refreshWithResponsePacket(*login);
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        PendingPurchaseReports::sendThen(*shop, [&] { done = true; });
        for (int frame = 0; frame < 2000 && !done; ++frame) {
            harness.driver.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(done);
    }
    EXPECT_TRUE(PendingPurchaseReports::kept(harness.services().keyValueStore()).empty());
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases WHERE user_id = " + std::to_string(userId)), 1);
    EXPECT_EQ(stored("chips"), chipsBefore + 50);
    expectProfileMatchesServer();
}

TEST_F(ShopEndToEndTest, AStorePurchaseRefusedWhileTheDatabaseIsLockedStaysPendingAndIsGrantedOnce)
{
    if (server.database().postgres()) {
        GTEST_SKIP() << "the lock is an SQLite writer's";
    }
    ShopLayer* shop = open(ShopTab::BingoChips);
    const std::int64_t chipsBefore = stored("chips");
    // Another writer holds the database: the server gives up on the batch ("nothing was changed").
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(server.database().location().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(harness.driver.tap(content("buy12")));
    waitForAnswer();
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_EQ(text("ShopLayer/popup/panel/title"), "PURCHASE PENDING");
    ASSERT_EQ(PendingPurchaseReports::kept(harness.services().keyValueStore()).size(), 1u);
    EXPECT_EQ(UserData::getInstance()->pendingPurchases(), 1) << "the status panel says so";
    EXPECT_EQ(stored("chips"), chipsBefore);

    // The lock is gone; the game sends the kept report again (before the next purchase, or after the
    // next login) and then once more: granted once.
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        PendingPurchaseReports::sendThen(*shop, [&] { done = true; });
        for (int frame = 0; frame < 2000 && !done; ++frame) {
            harness.driver.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(done);
    }
    EXPECT_TRUE(PendingPurchaseReports::kept(harness.services().keyValueStore()).empty());
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases WHERE user_id = " + std::to_string(userId)), 1);
    EXPECT_EQ(stored("chips"), chipsBefore + 50);
    EXPECT_EQ(UserData::getInstance()->pendingPurchases(), 0);
    EXPECT_EQ(UserData::getInstance()->grantedPurchases(), 1) << "the status panel tells of its arrival";
    expectProfileMatchesServer();
}

} // namespace
