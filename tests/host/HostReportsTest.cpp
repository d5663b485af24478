/*
 * Follows purchase and notification-token reports from the host's callbacks to the server and
 * back. The first tests check the parsing and the exact text of the reports, deciphering payloads
 * to compare them. The fixture then joins NativeHelper, a fake host, the real HTTP client and a
 * key-value file on disk, with a scripted transport as the network. Replies are first scripted on
 * the transport and reach the callbacks when dispatchReplies() runs, so a test can look at the
 * state in between. Purchase reports are kept on disk until a reply settles them.
 */
#include "host/NativeHelper.h"

#include "../app/RequestTestSupport.h"
#include "DirectorServices.h"
#include "FakeHostBridge.h"
#include "LogLines.h"
#include "app/ServerUrl.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "host/PendingPurchaseReports.h"
#include "host/PurchaseData.h"
#include "host/PurchaseReport.h"
#include "host/TokenReport.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unistd.h>

namespace {

using hosttest::FakeHostBridge;

constexpr const char* kServer = "https://game.test/Pellamor";

// The text of an enciphered payload.
std::string plainOf(const std::string& payload)
{
    // Decrypt comes first and base64 second, the reverse of how the payload was built: the text is
    // base64-encoded and then enciphered.
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(payload));
}

// The value of one query parameter of a URL (the receipt is the last one).
std::string queryValue(const std::string& url, const std::string& name)
{
    // Returns the raw value without percent-decoding, or "<missing>" so that an absent parameter
    // shows up in the failure message.
    const auto start = url.find(name + "=");
    if (start == std::string::npos) {
        return "<missing>";
    }
    const auto valueStart = start + name.size() + 1;
    // For the last parameter there is no further "&"; find gives npos, the length becomes huge and
    // substr stops at the end of the URL.
    return url.substr(valueStart, url.find('&', valueStart) - valueStart);
}

// A member of the wrong type counts as absent and leaves its default, without an error. The time
// must be an integer: 17.5 gives 0, as does a number in quotes. The good value 1718000000123 needs
// 64 bits.
TEST(PurchaseData, ReadsTypedMembersOnly)
{
    struct Case {
        const char* json;
        const char* orderId;
        const char* productId;
        std::int64_t purchaseTime;
    };
    const Case cases[] = {
        { R"({"orderId":"GPA.1","productId":"coins1000","purchaseTime":1718000000123})", "GPA.1", "coins1000",
            1718000000123 },
        { R"({"orderId":7,"productId":["x"],"purchaseTime":"1718000000123"})", "", "", 0 },
        { R"({"purchaseTime":17.5})", "", "", 0 },
        { R"(["orderId","GPA.1"])", "", "", 0 },
    };
    for (const Case& c : cases) {
        hosttest::LogLines log;
        const PurchaseData data = PurchaseData::parse(c.json);
        EXPECT_EQ(data.orderId, c.orderId) << c.json;
        EXPECT_EQ(data.productId, c.productId) << c.json;
        EXPECT_EQ(data.purchaseTime, c.purchaseTime) << c.json;
        // Readable JSON of the wrong shape, even an array at the root, is not logged as invalid;
        // that line is kept for text that does not parse.
        EXPECT_EQ(log.exactly("Invalid data"), 0) << c.json;
    }
}

TEST(PurchaseData, UnreadableTextLogsInvalidDataWithoutTheText)
{
    hosttest::LogLines log;
    // The closing brace is missing, so parsing fails and even the order id before the break is not
    // taken over.
    const PurchaseData data = PurchaseData::parse(R"({"orderId":"GPA.secret")");
    EXPECT_EQ(data.orderId, "");
    EXPECT_EQ(data.purchaseTime, 0);
    EXPECT_EQ(log.exactly("Invalid data"), 1);
    EXPECT_FALSE(log.mention("GPA.secret"));
}

// Spaces are removed from every part, including the JSON and the signature. The receipt has eleven
// fields joined by "::", and the two empty ones, fourth and eighth, keep their places, which gives
// the "::::" runs.
TEST(PurchaseReport, BuildsDataAndReceiptWithoutSpaces)
{
    const std::string json = R"({"orderId": "GPA.12-34", "productId": "com.corvane.pellamor.iap.coins1000", )"
                             R"("purchaseTime": 1718000000123})";
    const PurchaseReport report({ json, "c2ln bmF0dXJl", 77, "com.corvane.Pellamor", "a1b2 c3d4" });
    EXPECT_EQ(report.dataText(), "google::77::com.corvane.Pellamor");
    EXPECT_EQ(report.receiptText(),
        "GPA.12-34::com.corvane.pellamor.iap.coins1000::1718000000123::::com.corvane.Pellamor::1.3.3::1::::"
        R"({"orderId":"GPA.12-34","productId":"com.corvane.pellamor.iap.coins1000","purchaseTime":1718000000123})"
        "::c2lnbmF0dXJl::a1b2c3d4");

    // The server address is global state read when the request is built, so it is set just around
    // that call and reset for the tests that follow.
    ServerUrl::set(kServer);
    const std::string url = report.request()->url();
    ServerUrl::reset();
    EXPECT_EQ(
        url.rfind(
            "https://game.test/Pellamor/user_new/setPaylog?data=google::77::com.corvane.Pellamor&receipt=",
            0),
        0u);
    EXPECT_EQ(plainOf(queryValue(url, "receipt")), report.receiptText());
}

// Failed parsing leaves order and product empty and the time 0, hence the leading "::::0". The
// received text and signature are still sent, with spaces removed, so "not json" becomes
// "notjson".
TEST(PurchaseReport, UnreadablePurchaseStillSendsTheTextsReceived)
{
    hosttest::LogLines log;
    const PurchaseReport report({ "not json", "sig", 5, "com.corvane.Pellamor", "aid" });
    EXPECT_EQ(report.receiptText(), "::::0::::com.corvane.Pellamor::1.3.3::1::::notjson::sig::aid");
    EXPECT_EQ(log.exactly("Invalid data"), 1);
}

TEST(TokenReport, EnciphersTheFieldsIntoThePostBody)
{
    const TokenReport withToken({ "dev 1", "aid", "fcm:tok en", "com.corvane.Pellamor", "de" });
    EXPECT_EQ(withToken.fieldText(), "dev1::aid::fcm:token::com.corvane.Pellamor::de");
    const std::string body = withToken.request()->body();
    ASSERT_EQ(body.rfind("tokenInfo=", 0), 0u);
    // 10 is the length of "tokenInfo=".
    EXPECT_EQ(plainOf(body.substr(10)), withToken.fieldText());

    // A missing token leaves an empty field rather than shifting the ones after it.
    const TokenReport withoutToken({ "dev1", "aid", "", "com.corvane.Pellamor", "de" });
    EXPECT_EQ(withoutToken.fieldText(), "dev1::aid::::com.corvane.Pellamor::de");
}

// The callbacks with a scripted host and the real HTTP client on a scripted transport.
class HostReportsTest : public ::testing::Test {
protected:
    // Leaves each test with a filled purchase callback slot, an empty store and no recorded
    // answers. The steps depend on each other: services and host have to be in place before
    // purchaseProduct is called.
    void SetUp() override
    {
        NativeHelper::reset();
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        // The client takes ownership of the transport; this plain pointer stays usable while that
        // client remains installed in the services.
        transport = scripted.get();
        services.setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
        services.locale().setLanguageCode("fr");
        // The process id keeps test processes running side by side from sharing a store. A
        // leftover file is removed before the store is opened, so that it starts empty.
        storePath = ::testing::TempDir() + "host-reports-" + std::to_string(::getpid()) + ".json";
        std::remove(storePath.c_str());
        services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(storePath));
        NativeHelper::setServices(&services);
        ServerUrl::set(kServer);
        NativeHelper::setHost(&host);
        host.offerString("getBundleID", "com.corvane.Pellamor");
        host.offerString("getAndroidID", "a1b2c3");
        host.offerString("getDeviceID", "device-9");
        host.offerString("getNotificationToken", "fcm-token-secret");
        // Started to register the callback that records answers. Whatever the call itself answered
        // is cleared below, so the tests count their own answers alone.
        NativeHelper::purchaseProduct(
            "coins1000", 0, [this](engine::HttpClient* client, engine::HttpResponse* response, int code) {
                answers.push_back({ client != nullptr, response ? response->body() : "<none>", code });
            });
        answers.clear();
    }
    // NativeHelper was given pointers to fixture members, so it must let go of them before those
    // members are destroyed.
    void TearDown() override
    {
        NativeHelper::reset();
        ServerUrl::reset();
        std::remove(storePath.c_str());
    }

    struct Answer {
        bool withClient;
        std::string body;
        int code;
        bool operator==(const Answer&) const = default;
    };

    std::string storePath;
    // Has to be declared before `services`, since members are initialised in declaration order and
    // the reference is taken from it.
    hosttest::DirectorServices director;
    engine::Services& services = director.get();
    engine::ScriptedHttpTransport* transport = nullptr;
    FakeHostBridge host;
    hosttest::LogLines log;
    std::vector<Answer> answers;
};

// The first report goes out with profile id 0 and so carries the host's 31. After the login id 12
// is set, the same call carries 12, although the host still says 31.
TEST_F(HostReportsTest, PurchaseReportUsesTheProfileUserIdOrElseTheHostOne)
{
    // By default the profile is UserData's player record; its user id is 0 before the login.
    const std::string json = R"({"orderId":"GPA.1","productId":"coins1000","purchaseTime":5})";
    NativeHelper::onPurchaseProduct(json, "sig", 31);
    UserData::getInstance()->playerData.userId = 12;
    NativeHelper::onPurchaseProduct(json, "sig", 31);

    ASSERT_EQ(transport->sent().size(), 2u);
    EXPECT_EQ(queryValue(transport->sent()[0].url, "data"), "google::31::com.corvane.Pellamor");
    EXPECT_EQ(queryValue(transport->sent()[1].url, "data"), "google::12::com.corvane.Pellamor");
    EXPECT_EQ(transport->sent()[0].method, engine::HttpMethod::Get);
    // A purchase report is sent at once and does not wait in the client's queue.
    EXPECT_FALSE(transport->sent()[0].queued);
    EXPECT_EQ(plainOf(queryValue(transport->sent()[0].url, "receipt")),
        "GPA.1::coins1000::5::::com.corvane.Pellamor::1.3.3::1::::" + json + "::sig::a1b2c3");
    EXPECT_FALSE(log.mention("GPA.1")) << "the purchase must not be logged";
}

TEST_F(HostReportsTest, EveryReportReplyAnswersThePurchaseAndOnlyAnOutcomeForgetsTheKeptReport)
{
    // One purchase per reply; GPA.n gets replies[n - 1]. Only a granted or refused purchase is
    // settled: a reply that says nothing was done, or that the outcome is unknown, or that carries no
    // valid status (a proxy's page) keeps the report for the next resend.
    struct Case {
        long status; // 0: no reply at all
        const char* body;
        bool kept;
    };
    // Success is status 0 as a JSON integer. The string "0" and 0.5 do not count, and 4294967296
    // is 2^32, which would turn into 0 if cut to 32 bits and pass for a grant. Status 3 is a
    // definite refusal, so that report is dropped as well.
    const Case replies[] = {
        { 500, "oops", true },
        { 0, "", true },
        { 200, "<html>proxy</html>", true },
        { 200, R"({"result_packet":{"status":0}})", false },
        { 200, R"({"result_packet":{"status":9,"message":"server error, nothing was changed"}})", true },
        { 200, R"({"result_packet":{"status":10,"message":"outcome unknown"}})", true },
        { 200, R"({"result_packet":{"status":"0"}})", true },
        { 200, R"({"result_packet":{"status":0.5}})", true },
        { 200, R"({"result_packet":{"status":4294967296}})", true },
        { 200, R"({"result_packet":{"message":"ok"}})", true },
        { 200, R"({"result_packet":{"status":3,"message":"receipt refused"}})", false },
    };
    const std::size_t count = std::size(replies);
    for (std::size_t order = 1; order <= count; ++order) {
        NativeHelper::onPurchaseProduct(R"({"orderId":"GPA.)" + std::to_string(order) + R"("})", "sig", 1);
    }
    // Kept (and on disk) before any reply, and not in the clear.
    const engine::KeyValueStore onDisk(storePath);
    // A second store opened on the same file sees what was written to disk, not what the first one
    // holds in memory.
    EXPECT_EQ(onDisk.keysStartingWith(PendingPurchaseReports::kKeyPrefix).size(), count);
    // The order id is part of the key, but the value stored under it must not show it.
    EXPECT_EQ(onDisk.getString("pendingPaylog.GPA.1").find("GPA"), std::string::npos);

    std::vector<Answer> expectedAnswers;
    std::vector<std::string> expectedLeft;
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = replies[i];
        // Replies are scripted in sending order, so replies[i] meets the report of GPA.(i + 1).
        ASSERT_TRUE(c.status == 0 ? transport->fail("setPaylog", "refused")
                                  : transport->reply("setPaylog", c.status, c.body));
        // A failed connection still answers with a client and a response, whose body is empty like
        // c.body in that row. The code stays 0 for server replies of any kind.
        expectedAnswers.push_back({ true, c.body, 0 });
        if (c.kept) {
            expectedLeft.push_back("GPA." + std::to_string(i + 1));
        }
    }
    services.httpClient().dispatchReplies();

    // The shop hears of each one: failures as a status other than 200, which it shows as the
    // connection error.
    EXPECT_EQ(answers, expectedAnswers);
    // Replies leave the callback in its slot, which is why one registered purchase can hear all of
    // these answers.
    EXPECT_TRUE(NativeHelper::callback_purchaseProduct);
    std::vector<std::string> left;
    // The file is opened afresh, so this is what the next start of the program would find.
    for (const auto& kept : PendingPurchaseReports::kept(engine::KeyValueStore(storePath))) {
        left.push_back(kept.orderId);
    }
    // As text, GPA.10 comes before GPA.2, while the list was filled in numeric order.
    std::sort(expectedLeft.begin(), expectedLeft.end()); // kept in order-id order
    EXPECT_EQ(left, expectedLeft);
}

// Two purchases fail to reach the server and stay kept. The resend then works through them one at
// a time: the first is granted and forgotten, the second fails again and stays, and the next step
// runs after both have had their turn.
TEST_F(HostReportsTest, KeptReportsGoAgainOneAfterAnotherUntilAnsweredThenTheNextStep)
{
    UserData::getInstance()->playerData.userId = 12;
    NativeHelper::onPurchaseProduct(R"({"orderId":"GPA.1","productId":"coins1000"})", "sig", 12);
    NativeHelper::onPurchaseProduct(R"({"orderId":"GPA.2","productId":"chips10"})", "sig", 12);
    ASSERT_TRUE(transport->fail("setPaylog", "refused"));
    ASSERT_TRUE(transport->fail("setPaylog", "refused"));
    services.httpClient().dispatchReplies();
    const std::string firstUrl = transport->sent()[0].url;
    const std::string secondUrl = transport->sent()[1].url;

    apptest::FakeScreen screen;
    int nextRuns = 0;
    // Sends the first kept report alone; the next one waits for its reply.
    PendingPurchaseReports::sendThen(screen, [&] { ++nextRuns; });
    ASSERT_EQ(transport->sent().size(), 3u);
    EXPECT_EQ(transport->sent()[2].url, firstUrl) << "the same report, byte for byte";
    ASSERT_TRUE(transport->reply(
        "setPaylog", 200, R"({"result_packet":{"status":0},"user_packet":{"user_id":"12","coins":"1500"}})"));
    services.httpClient().dispatchReplies();
    ASSERT_EQ(transport->sent().size(), 4u) << "the second goes after the first's reply";
    EXPECT_EQ(transport->sent()[3].url, secondUrl);
    // The next step must wait while a resend is still unanswered.
    EXPECT_EQ(nextRuns, 0);
    // A failed resend is not tried again in this round and does not hold up the next step.
    ASSERT_TRUE(transport->fail("setPaylog", "refused"));
    services.httpClient().dispatchReplies();
    EXPECT_EQ(nextRuns, 1);
    EXPECT_TRUE(screen.events.empty()) << "no indicator, no alert of its own";
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 1500) << "the grant refreshed the profile";

    const auto left = PendingPurchaseReports::kept(services.keyValueStore());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].orderId, "GPA.2");

    // With nothing kept the next step runs at once.
    PendingPurchaseReports::drop(services.keyValueStore(), "GPA.2");
    // Runs the step inside the call itself, without a dispatch, so the count goes from 1 to 2
    // right here.
    PendingPurchaseReports::sendThen(screen, [&] { ++nextRuns; });
    EXPECT_EQ(nextRuns, 2);
    EXPECT_EQ(transport->sent().size(), 4u) << "nothing left to send";
}

// The first failure passes its code 7 on with neither client nor response, and empties the slot.
// The second finds no callback and adds no answer.
TEST_F(HostReportsTest, FailedPurchaseAnswersOnceAndEmptiesTheSlot)
{
    NativeHelper::onPurchaseFailed(7);
    NativeHelper::onPurchaseFailed(7);
    EXPECT_EQ(answers, (std::vector<Answer> { { false, "<none>", 7 } }));
    EXPECT_FALSE(NativeHelper::callback_purchaseProduct);
}

// The flag decides whether the token goes along: with false its field is empty while device,
// bundle and language are still reported. The callback gets the server's reply as it came, an
// error status such as 503 included.
TEST_F(HostReportsTest, TokenReportIsQueuedAndItsReplyHandedOnUnchanged)
{
    std::vector<std::string> replies;
    auto keep = [&](engine::HttpClient*, engine::HttpResponse* response) {
        replies.push_back(
            response ? std::to_string(response->statusCode()) + ":" + response->body() : "none");
    };
    NativeHelper::sendTokenToServer(true, keep);
    NativeHelper::sendTokenToServer(false, keep);

    ASSERT_EQ(transport->sent().size(), 2u);
    for (const engine::HttpTransfer& transfer : transport->sent()) {
        EXPECT_EQ(transfer.url, "https://game.test/Pellamor/user_new/setNotificationToken");
        EXPECT_EQ(transfer.method, engine::HttpMethod::Post);
        EXPECT_TRUE(transfer.queued);
    }
    EXPECT_EQ(plainOf(transport->sent()[0].body.substr(10)),
        "device-9::a1b2c3::fcm-token-secret::com.corvane.Pellamor::fr");
    // The four colons are the separators around the empty token field.
    EXPECT_EQ(plainOf(transport->sent()[1].body.substr(10)), "device-9::a1b2c3::::com.corvane.Pellamor::fr");

    ASSERT_TRUE(transport->reply("setNotificationToken", 503, "busy"));
    ASSERT_TRUE(transport->reply("setNotificationToken", 200, "{}"));
    services.httpClient().dispatchReplies();
    EXPECT_EQ(replies, (std::vector<std::string> { "503:busy", "200:{}" }));
    // The token may travel enciphered in the body but must not appear in the log.
    EXPECT_FALSE(log.mention("fcm-token-secret"));
}

// An installed sender takes the place of the HTTP client, so the transport sees nothing. It
// receives the finished request together with how urgent it is: purchases go now, tokens are
// queued.
TEST_F(HostReportsTest, ReportSenderSeamReceivesTheEnvelopesRequest)
{
    std::vector<std::pair<std::string, Dispatch>> seen;
    NativeHelper::setReportSender(
        [&](engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback, Dispatch dispatch) {
            seen.emplace_back(request->url(), dispatch);
        });
    // An empty JSON object and an empty signature are still reported, with the host's id 3 because
    // the profile id is 0.
    NativeHelper::onPurchaseProduct("{}", "", 3);
    NativeHelper::sendTokenToServer(false, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first.rfind("https://game.test/Pellamor/user_new/setPaylog?data=google::3::", 0), 0u);
    EXPECT_EQ(seen[0].second, Dispatch::Now);
    EXPECT_EQ(seen[1].first, "https://game.test/Pellamor/user_new/setNotificationToken");
    EXPECT_EQ(seen[1].second, Dispatch::Queue);
    EXPECT_TRUE(transport->sent().empty());
}

} // namespace
