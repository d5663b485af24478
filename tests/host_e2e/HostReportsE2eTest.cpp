#include "app/ServerUrl.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/testing/FakeRandomSource.h"
#include "host/NativeHelper.h"
#include "host/PendingPurchaseReports.h"
#include "hosts/desktop/DesktopHost.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"
#include "tests/host/DirectorServices.h"
#include "tests/host/FakeHostBridge.h"
#include "tests/host/LogLines.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kCoins1000 = "com.corvane.pellamor.iap.coins1000";

// A purchase as the store hands it over, with the blanks a pretty-printing store would leave.
std::string purchaseJson(const std::string& orderId, const std::string& productId)
{
    return "{\"orderId\": \"" + orderId + "\", \"packageName\": \"com.corvane.Pellamor\", \"productId\": \""
        + productId + "\", \"purchaseTime\": 1700000000000, \"purchaseState\": 0}";
}

// What a purchase's buyer heard: the reply's player record, or the failure code.
struct Answer {
    int code = -1;
    std::unique_ptr<ResponsePacket> packet;
};

// The game's side against a real server: the real HTTP client (libcurl) trusting the test CA, the
// request envelope pointed at the server, and a scripted host.
class HostReportsE2eTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(3s);
        client->setTimeout(10s);
        services.setHttpClient(std::move(client));
        services.locale().setLanguageCode("de");
        services.fileSystem().setWritablePath(server.folder() + "/client");
        NativeHelper::reset();
        NativeHelper::setServices(&services);
        NativeHelper::setHost(&host);
        pointAt(server.clientPort());
        // Blanks in host values too: every one of them goes before the report leaves.
        host.offerString("getBundleID", "com.corvane. Pellamor");
        host.offerString("getAndroidID", "android 1");
        host.offerString("getDeviceID", "device-e2e");
        host.offerString("getNotificationToken", "fcm:token-e2e");
    }
    void TearDown() override
    {
        services.httpClient().shutDown();
        NativeHelper::reset();
        ServerUrl::reset();
    }

    static void pointAt(int port)
    {
        ServerUrl::set("https://127.0.0.1:" + std::to_string(port) + "/Pellamor");
    }

    // Starts a purchase whose answers land in `answers`.
    void buy(const std::string& productId, int userId)
    {
        NativeHelper::purchaseProduct(
            productId, userId, [this](engine::HttpClient*, engine::HttpResponse* response, int code) {
                answers.push_back({ code, response ? ResponsePacket::create(response->body()) : nullptr });
            });
    }

    // Runs frames (host answers, then replies) until every request has its reply, at most 10 s.
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            NativeHelper::mainThreadQueue().drain();
            services.httpClient().dispatchReplies();
            if (services.httpClient().pendingCount() == 0 && NativeHelper::mainThreadQueue().size() == 0) {
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "requests still on the way";
    }

    int coinsOf(int userId) const
    {
        return static_cast<int>(
            server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(userId)));
    }

    ServerHarness server;
    hosttest::DirectorServices director;
    engine::Services& services = director.get();
    hosttest::FakeHostBridge host;
    hosttest::LogLines log;
    std::vector<Answer> answers;
};

TEST_F(HostReportsE2eTest, PurchaseReachesTheServerWithoutBlanksAndIsGrantedOnce)
{
    const int userId = server.login("device-e2e")->playerData.userId;
    ASSERT_GE(userId, 1);
    host.offerVoid("purchaseProduct", "(Ljava/lang/String;I)V");
    ASSERT_EQ(UserData::getInstance()->playerData.userId, 0) << "no login in this profile yet";

    // The profile's user id is 0: the id the host passed back is the buyer. Reported twice.
    buy(kCoins1000, userId);
    const std::string json = purchaseJson("GPA.1234- 5678", "com.corvane.pellamor.iap. coins1000");
    NativeHelper::onPurchaseProduct(json, "sand box-signature", userId);
    NativeHelper::onPurchaseProduct(json, "sand box-signature", userId);
    settle();

    ASSERT_EQ(answers.size(), 2u) << "a successful report keeps the purchase callback";
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.code, 0);
        ASSERT_TRUE(answer.packet);
        EXPECT_EQ(answer.packet->status, 0) << answer.packet->message;
        EXPECT_EQ(answer.packet->playerData.coins, 2000) << "granted once";
    }
    EXPECT_EQ(coinsOf(userId), 2000);
    // The server read order and product without their blanks, so it knew the pack.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases WHERE order_id = 'GPA.1234-5678' AND user_id = "
                  + std::to_string(userId) + " AND product_id = '" + kCoins1000 + "'"),
        1);
    EXPECT_FALSE(log.mention("GPA.1234")) << "the purchase never goes to the log";
}

TEST_F(HostReportsE2eTest, ProfileUserIdWinsOverTheHostsOnce)
{
    const int userId = server.login("device-e2e")->playerData.userId;
    UserData::getInstance()->playerData.userId = userId;
    NativeHelper::onPurchaseProduct(purchaseJson("GPA.2", kCoins1000), "sig", userId + 100);
    settle();
    EXPECT_EQ(coinsOf(userId), 2000);
}

TEST_F(HostReportsE2eTest, FailedReportAnswersThePurchaseAndStaysKept)
{
    // A server answering HTTP 500 with a body that would read as success, then no server at all.
    httplib::SSLServer failing(
        TestCertificates::get().certFile.c_str(), TestCertificates::get().keyFile.c_str());
    std::atomic<int> hits { 0 };
    failing.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++hits;
        response.status = 500;
        response.set_content(R"({"result_packet":{"status":0}})", "application/json");
    });
    failing.set_keep_alive_max_count(1); // so that stopping it does not wait for an idle connection
    const int port = failing.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { failing.listen_after_bind(); });
    while (!failing.is_running()) {
        std::this_thread::yield();
    }

    host.offerVoid("purchaseProduct", "(Ljava/lang/String;I)V");
    buy(kCoins1000, 1);
    pointAt(port);
    NativeHelper::onPurchaseProduct(purchaseJson("GPA.3", kCoins1000), "sig", 1);
    settle();
    failing.stop();
    serving.join();
    NativeHelper::onPurchaseProduct(purchaseJson("GPA.4", kCoins1000), "sig", 1);
    settle();

    EXPECT_EQ(hits, 1);
    ASSERT_EQ(answers.size(), 2u) << "the buyer hears of each failure";
    EXPECT_EQ(answers[0].code, 0);
    EXPECT_EQ(answers[1].code, 0);
    EXPECT_EQ(answers[1].packet, nullptr) << "no server, no body";
    EXPECT_EQ(PendingPurchaseReports::kept(services.keyValueStore()).size(), 2u);
    EXPECT_TRUE(log.mention("setPaylog failed")) << "the server down is logged";
    EXPECT_FALSE(log.mention("receipt=") || log.mention("GPA.")) << "without the query";
    EXPECT_TRUE(NativeHelper::callback_purchaseProduct) << "only a failure from the store empties the slot";
}

TEST_F(HostReportsE2eTest, TokenReportIsAQueuedPostTheServerStores)
{
    std::vector<std::string> replies;
    auto keep = [&](engine::HttpClient*, engine::HttpResponse* response) {
        replies.push_back(response ? std::to_string(response->statusCode()) : "none");
    };
    NativeHelper::sendTokenToServer(true, keep);
    settle();
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM tokens WHERE device_id = 'device-e2e' AND android_id = "
                            "'android1' AND token = 'fcm:token-e2e' AND package = 'com.corvane.Pellamor' "
                            "AND lang = 'de'"),
        1);

    // Switched off: the same device's token is replaced by an empty one.
    NativeHelper::sendTokenToServer(false, keep);
    settle();
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM tokens WHERE device_id = 'device-e2e' AND token = ''"), 1);
    EXPECT_EQ(replies, (std::vector<std::string> { "200", "200" }));
    EXPECT_FALSE(log.mention("token-e2e"));
}

TEST_F(HostReportsE2eTest, DesktopSandboxPurchaseIsGrantedByTheServer)
{
    services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(server.folder() + "/keyvalues.json"));
    services.setClock(std::make_unique<engine::FakeClock>(1718000000));
    services.setRandom(std::make_unique<engine::FakeRandomSource>(5));
    services.setEntropy(std::make_unique<engine::FakeEntropySource>());
    DesktopHost desktop(services);
    NativeHelper::setHost(&desktop);
    const int userId = server.login("device-desktop")->playerData.userId;
    UserData::getInstance()->playerData.userId = userId;

    buy("com.corvane.pellamor.iap.chips50", userId);
    buy("com.corvane.pellamor.iap.chips50", userId);
    settle();
    ASSERT_EQ(answers.size(), 2u);
    // Both reports travel at once, so their replies may come back in either order.
    std::vector<int> chips;
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer.packet);
        EXPECT_EQ(answer.packet->status, 0) << answer.packet->message;
        chips.push_back(answer.packet->playerData.chips);
    }
    std::sort(chips.begin(), chips.end());
    EXPECT_EQ(chips, (std::vector<int> { 70, 120 })) << "two orders, two packs";
}

} // namespace
