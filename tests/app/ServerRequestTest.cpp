/*
 * Checks how server requests are built, from an endpoint and its field text up to the URL, method
 * and body that reach the transport. A table of expected endpoints is compared with the program's
 * own index, and its enciphered rows are each sent through a RequestSender into a transport that
 * records what it was given. Payloads are then turned back into field text, so the tests compare
 * readable values and not cipher output. Other tests cover the plain and query forms, the two-part
 * purchase report, the requests that are refused, and a base address changed at run time.
 */
#include "RequestTestSupport.h"

#include "PellamorSettings.h"

#include "app/RequestSender.h"
#include "app/ServerEndpoint.h"
#include "app/ServerRequest.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using apptest::kTestServer;
using engine::HttpMethod;

// The field text a payload carries, read back the way the server reads it.
std::string fieldTextOf(const std::string& payload)
{
    // Undoes the two layers from the outside in: the cipher first, then the Base64 text it held.
    // Swapping the calls would hand hex text to the Base64 decoder.
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(payload));
}

bool isUpperHex(const std::string& text)
{
    // all_of is true for an empty range, so the empty check keeps a missing payload from passing
    // as hex. Lower-case a to f fails too, as does an escaped character, because "%" is not a hex
    // digit.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
}

class ServerRequestTest : public apptest::RequestFixture {
protected:
    // Sends a built request as a screen would and returns what reached the transport.
    engine::HttpTransfer sendAndSee(const engine::RefPtr<engine::HttpRequest>& request)
    {
        // The response callback is empty because these tests look only at the outgoing side.
        // EXPECT is used here since the ASSERT macros need a function that returns void, and this
        // one returns the transfer.
        EXPECT_TRUE(
            RequestSender(*client, screen).send(request, [](engine::HttpClient*, engine::HttpResponse*) {}));
        EXPECT_FALSE(transport->sent().empty());
        // A failed EXPECT does not stop the function, so the empty case is handled again here:
        // back() on an empty vector is undefined.
        return transport->sent().empty() ? engine::HttpTransfer {} : transport->sent().back();
    }
};

// One expected endpoint. The parameter is the name in front of "=", and the method decides where
// that pair goes: in the query for Get, as in "?loginInfo=...", or in the body for Post.
struct IndexRow {
    ServerEndpoint endpoint;
    const char* path;
    HttpMethod method;
    const char* parameter;
    PayloadForm form;
};

// The endpoint index as the server knows it.
const std::vector<IndexRow> kIndex = {
    { ServerEndpoint::CheckMaintenanceData, "/notice/checkMaintenanceData", HttpMethod::Post, "clientInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::LoginUser, "/user_new/loginUser", HttpMethod::Get, "loginInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::GetRewardInfo, "/user_new/getRewardInfo", HttpMethod::Get, "rewardInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::SetRewardFromGame, "/user_new/setRewardFromGame", HttpMethod::Get, "rewardInfo",
        PayloadForm::Plain },
    { ServerEndpoint::CheckEvent, "/notice/checkEvent", HttpMethod::Get, "lang", PayloadForm::Query },
    { ServerEndpoint::ResetBonusTime, "/user_new/resetBonusTime", HttpMethod::Get, "resetInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::GetGameInfo, "/user_new/getGameInfo", HttpMethod::Get, "playInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::FinishGame, "/user_new/finishGame", HttpMethod::Get, "finishInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::SetCollectionInfo, "/user_new/setCollectionInfo", HttpMethod::Get, "collectionInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::DeleteUserData, "/user_new/deleteUserData", HttpMethod::Get, "user_info",
        PayloadForm::Enciphered },
    { ServerEndpoint::RestoreUser, "/user_new/restoreUser", HttpMethod::Get, "user_info",
        PayloadForm::Enciphered },
    { ServerEndpoint::SetBuyItems, "/user_new/setBuyItems", HttpMethod::Get, "buyItemsInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::SetBuyKeys, "/user_new/setBuyKeys", HttpMethod::Get, "buyKeysInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::GetPlayingFriendList, "/user_new/getPlayingFriendList", HttpMethod::Get, "friendInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::GetInbox, "/user_new/getInbox", HttpMethod::Get, "inboxInfo", PayloadForm::Enciphered },
    { ServerEndpoint::AllowInbox, "/user_new/allowInbox", HttpMethod::Get, "inboxInfo",
        PayloadForm::Enciphered },
    { ServerEndpoint::SendGift, "/user_new/sendGift", HttpMethod::Get, "giftInfo", PayloadForm::Enciphered },
    { ServerEndpoint::SetPaylog, "/user_new/setPaylog", HttpMethod::Get, "data", PayloadForm::Paylog },
    { ServerEndpoint::SetNotificationToken, "/user_new/setNotificationToken", HttpMethod::Post, "tokenInfo",
        PayloadForm::Enciphered },
};

TEST_F(ServerRequestTest, TheIndexNamesEveryEndpointWithItsPathMethodParameterAndForm)
{
    for (const IndexRow& row : kIndex) {
        const EndpointInfo& info = EndpointInfo::of(row.endpoint);
        // Catches a lookup that hands back some other endpoint's entry, which the path check alone
        // would report less clearly.
        EXPECT_EQ(info.endpoint, row.endpoint) << row.path;
        EXPECT_EQ(info.path, row.path);
        EXPECT_EQ(info.method, row.method) << row.path;
        EXPECT_EQ(info.parameter, row.parameter) << row.path;
        EXPECT_EQ(info.form, row.form) << row.path;
    }
    // The loop above goes from the expected rows to the program's index; this one goes the other
    // way. An endpoint added to the program without a row in kIndex fails here. Otherwise it would
    // also slip past the enciphered test below, which walks kIndex.
    for (const EndpointInfo& info : EndpointInfo::all()) {
        EXPECT_TRUE(std::any_of(
            kIndex.begin(), kIndex.end(), [&](const IndexRow& row) { return row.endpoint == info.endpoint; }))
            << info.path << " is missing from the expected index";
    }
}

TEST_F(ServerRequestTest, EncipheredEndpointsSendOneParameterInTheQueryForGetAndInTheBodyForPost)
{
    // The blank inside "a b" is there to be removed: the server side must read "7::ab::", with the
    // closing separator still in place.
    const std::string fieldText = "7::a b::";
    for (const IndexRow& row : kIndex) {
        // The other forms look different on the wire and have their own tests below. For
        // CheckEvent and SetPaylog, create() would return null here.
        if (row.form != PayloadForm::Enciphered) {
            continue;
        }
        SCOPED_TRACE(row.path);
        const engine::HttpTransfer sent = sendAndSee(ServerRequest::create(row.endpoint, fieldText));
        const std::string prefix = std::string(row.parameter) + "=";
        std::string payload;
        EXPECT_EQ(sent.method, row.method);
        if (row.method == HttpMethod::Post) {
            EXPECT_EQ(sent.url, std::string(kTestServer) + row.path);
            // rfind with position 0 can match only at the very start, so a result of 0 means
            // "starts with" and anything else is npos. The ASSERT also guards the substr below,
            // which would cut at the wrong place, or throw on a shorter text.
            ASSERT_EQ(sent.body.rfind(prefix, 0), 0u) << sent.body;
            payload = sent.body.substr(prefix.size());
        } else {
            const std::string start = std::string(kTestServer) + row.path + "?" + prefix;
            ASSERT_EQ(sent.url.rfind(start, 0), 0u) << sent.url;
            EXPECT_EQ(sent.body, "");
            // Everything after "?name=" counts as payload. A second parameter would bring an "&"
            // along and fail the hex check below, which is how the test proves that only one is
            // sent.
            payload = sent.url.substr(start.size());
        }
        EXPECT_TRUE(isUpperHex(payload)) << payload;
        EXPECT_EQ(fieldTextOf(payload), "7::ab::");
    }
}

TEST_F(ServerRequestTest, FieldTextsLoseEverySpaceAndTheSameCallGivesTheSamePayload)
{
    struct Case {
        std::string fieldText;
        std::string reachesServer;
    };
    // fields() fills a printf-style pattern, so the 13-digit number needs %lld; it does not fit in
    // 32 bits. An empty %s leaves its separators side by side: "a::1700000000123::" followed by ""
    // and "::" ends in four colons. A text of blanks only shrinks to nothing and must still make a
    // payload that reads back as empty.
    const std::vector<Case> cases = {
        { ServerRequest::fields("%s::%s::%d", "dev-1", " Galaxy  S 21 ", 3), "dev-1::GalaxyS21::3" },
        { ServerRequest::fields("%s::%lld::%s::", "a", 1700000000123LL, ""), "a::1700000000123::::" },
        // The login's Apple field is URL-encoded first: its spaces turn into "+" and survive.
        { ServerRequest::fields("tok::%s", ServerRequest::urlencodedField("J Doe&x").c_str()),
            "tok::J+Doe%26x" },
        { "   ", "" },
    };
    for (const Case& c : cases) {
        const std::string payload = ServerRequest::payload(c.fieldText);
        EXPECT_EQ(fieldTextOf(payload), c.reachesServer) << c.fieldText;
        // Building the payload twice must give the same text, so nothing that varies, such as a
        // time or a random salt, may go into it.
        EXPECT_EQ(ServerRequest::payload(c.fieldText), payload) << c.fieldText;
    }
    // The same rule for the whole path: neither create() nor the sender may add a changing part to
    // the URL.
    const engine::HttpTransfer first = sendAndSee(ServerRequest::create(ServerEndpoint::GetInbox, "fb 1"));
    const engine::HttpTransfer second = sendAndSee(ServerRequest::create(ServerEndpoint::GetInbox, "fb 1"));
    EXPECT_EQ(first.url, second.url);
}

TEST_F(ServerRequestTest, PlainFormsTravelAsTheServerReadsThem)
{
    struct Case {
        const char* name;
        // Holds the built request alive until the loop below sends it.
        engine::RefPtr<engine::HttpRequest> request;
        std::string url;
    };
    const std::string base = kTestServer;
    // The odd rows show why values are escaped. In "e n&platform=x#" a raw "&" would start a
    // second parameter and a raw "#" would end the query, so they travel as %26 and %23, "=" as
    // %3D and the blank as %20. Colons and dots stay as they are.
    const std::vector<Case> cases = {
        { "reward claim",
            ServerRequest::create(ServerEndpoint::SetRewardFromGame, "7::1::1.3.3::en::android"),
            base + "/user_new/setRewardFromGame?rewardInfo=7::1::1.3.3::en::android" },
        // Unchanged means no space removal: the blank is sent escaped, and the server decodes it back.
        { "reward claim with odd language",
            ServerRequest::create(ServerEndpoint::SetRewardFromGame, "7::1::1.3.3::e n&platform=x#::android"),
            base + "/user_new/setRewardFromGame?rewardInfo=7::1::1.3.3::e%20n%26platform%3Dx%23::android" },
        { "event check", ServerRequest::createEventCheck("en", ServerRequest::kPackageId),
            base + "/notice/checkEvent?lang=en&platform=google&bundle_id=com.corvane.Pellamor" },
        { "event check with odd language", ServerRequest::createEventCheck("pt-BR&x=1", "com.a b"),
            base + "/notice/checkEvent?lang=pt-BR%26x%3D1&platform=google&bundle_id=com.a%20b" },
    };
    for (const Case& c : cases) {
        const engine::HttpTransfer sent = sendAndSee(c.request);
        EXPECT_EQ(sent.url, c.url) << c.name;
        EXPECT_EQ(sent.method, HttpMethod::Get) << c.name;
        EXPECT_EQ(sent.body, "") << c.name;
    }
}

TEST_F(ServerRequestTest, PurchaseReportCarriesPlainDataThenTheEncipheredReceipt)
{
    // The blank in front of the package name must be gone from the URL. This differs from the
    // reward claim above, where a blank is kept and sent as %20.
    const std::string data
        = ServerRequest::fields("%s::%d::%s", ServerRequest::kStore, 42, " com.corvane.Pellamor");
    const engine::HttpTransfer sent
        = sendAndSee(ServerRequest::createPaylog(data, "GPA.1::coins1000::{\"orderId\": \"GPA.1\"}"));
    // Ending the expected start with "&receipt=" fixes the order of the two parameters and shows
    // that the first one is readable text, not cipher output.
    const std::string start
        = std::string(kTestServer) + "/user_new/setPaylog?data=google::42::com.corvane.Pellamor&receipt=";
    ASSERT_EQ(sent.url.rfind(start, 0), 0u) << sent.url;
    // Space removal reaches into the receipt's JSON as well: the blank after "orderId": is lost.
    // It stood between tokens, so the JSON still means the same.
    EXPECT_EQ(fieldTextOf(sent.url.substr(start.size())), "GPA.1::coins1000::{\"orderId\":\"GPA.1\"}");
    EXPECT_EQ(sent.method, HttpMethod::Get);
}

TEST_F(ServerRequestTest, EndpointsWithTheirOwnBuilderAreRefusedByTheGenericOne)
{
    // These two need more than one value in the query, so the generic builder logs the path and
    // returns null where it could only send half a request.
    EXPECT_EQ(ServerRequest::create(ServerEndpoint::CheckEvent, "en"), nullptr);
    EXPECT_EQ(ServerRequest::create(ServerEndpoint::SetPaylog, "x"), nullptr);
    EXPECT_TRUE(wasLogged("ServerRequest: /notice/checkEvent has its own builder"));
    // The sender takes a null request and answers false, so a caller may pass on the result of
    // create() without a check of its own.
    EXPECT_FALSE(
        RequestSender(*client, screen).send(nullptr, [](engine::HttpClient*, engine::HttpResponse*) {}));
    // The sender has to test for null before it touches the screen; an indicator shown first would
    // have no response to take it down.
    EXPECT_TRUE(screen.events.empty()) << "no indicator for a request that is not sent";
    EXPECT_TRUE(transport->sent().empty());
}

TEST_F(ServerRequestTest, TheBaseAddressCanBeMovedAtRunTime)
{
    // Both closing slashes are dropped, because the endpoint paths bring their own leading one.
    // The "/Pellamor" part of the address is kept.
    ServerUrl::set("http://127.0.0.1:8080/Pellamor//");
    EXPECT_EQ(ServerRequest::create(ServerEndpoint::SetRewardFromGame, "1")->url(),
        "http://127.0.0.1:8080/Pellamor/user_new/setRewardFromGame?rewardInfo=1");
    // Goes back to the address in the settings, not to the one in use before set(). The address is
    // shared by the whole program, so a test that moves it must not leave it moved.
    ServerUrl::reset();
    EXPECT_EQ(ServerUrl::get(), pellamor::settings::kServerUrl);
}

} // namespace
