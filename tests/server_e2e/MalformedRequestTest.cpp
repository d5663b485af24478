/*
 * Sends a server requests that are wrong in one way each and checks that it refuses them with a
 * message and leaves its data alone. A table of named cases is built from a real account, its code
 * and a round it bought, so that the parts not under test are genuine. The first test replays the
 * table and compares a snapshot of the data around each request, then tries an oversized body and
 * a normal login. The second alters a receipt so that its two order ids disagree, and checks that
 * nothing is granted and the refusal is recorded.
 */
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"

#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

namespace {

// Closes a quoted value and a bracket, then adds a statement of its own. It has no spaces and no
// "::", so it stays one field when joined with others and the field count remains right.
const std::string kSql = "x');DROP/**/TABLE/**/accounts;--";

// One request to send as it stands; the name appears in the failure messages, since the loop
// reports nothing else that identifies the case.
struct Case {
    std::string name;
    std::string query; // path and query below /Pellamor
};

// Wraps the fields as a well-formed payload, so that a refusal comes from the fields and not from
// their encoding.
std::string enciphered(const std::string& path, const std::string& parameter, const std::string& fields)
{
    return path + "?" + parameter + "=" + TestClient::payload(fields);
}

// Builds the requests for account id, whose user code is code and whose open round is round. They
// must be genuine: with an unknown account or round, a case could be refused for that reason and
// prove nothing about its own defect.
std::vector<Case> cases(int id, const std::string& code, int round)
{
    const std::string u = std::to_string(id);
    const std::string good = TestClient::payload(u + "::1::1::1.3.3");
    // The same payload with its letters in lower case; digits are unchanged by tolower, so only
    // the case of the hex letters differs from a good request.
    std::string lower = good;
    for (char& c : lower) {
        c = char(std::tolower(c));
    }
    // The cases go from the outside in: first the hex, then the base64 and the cipher, then the
    // parameter, then the number and content of the fields. substr(1) drops one digit and leaves
    // an odd count. The long run of 'A' is 102432 valid hex digits, so its length is what is wrong
    // with it at first sight. 4294967296 is 2 to the power 32, the first value that needs 33 bits,
    // and stands where the xp belongs.
    std::vector<Case> list = {
        { "bad hex", "/user_new/getGameInfo?playInfo=" + lower },
        { "odd hex", "/user_new/getGameInfo?playInfo=" + good.substr(1) },
        { "not hex", "/user_new/getGameInfo?playInfo=" + std::string(64, 'Z') },
        { "bad base64", "/user_new/getGameInfo?playInfo=" + EncryptUtil::Encrypt(u + "::1::1::1.3.3") },
        { "wrong key",
            "/user_new/getGameInfo?playInfo="
                + EncryptUtil::Encrypt(EncryptUtil::base64_encode(u + "::1::1::1.3.3"), "0000000000000000",
                    "0000000000000000") },
        { "no parameter", "/user_new/getGameInfo" },
        { "other parameter", "/user_new/getGameInfo?info=" + good },
        { "100 KB parameter", "/user_new/getGameInfo?playInfo=" + std::string(100 * 1024 + 32, 'A') },
        { "100 KB of fields",
            enciphered("/user_new/loginUser", "loginInfo",
                std::string(80 * 1024, 'd') + "::m::o::en::b::1.3.3::::i::") },
        { "too few fields", enciphered("/user_new/getGameInfo", "playInfo", u + "::1::1") },
        { "too many fields", enciphered("/user_new/getGameInfo", "playInfo", u + "::1::1::1.3.3::x") },
        { "report too short", enciphered("/user_new/finishGame", "finishInfo", u + "::1::2::3") },
        { "report with text",
            enciphered(
                "/user_new/finishGame", "finishInfo", reportFields(id, 1, 1, 0, 0, {}, -1, round) + "x") },
        { "report 33 bits",
            enciphered("/user_new/finishGame", "finishInfo",
                u + "::4294967296::0::0::0::0::0::0::0::0::0::-1::" + std::to_string(round)) },
        { "plain reward claim garbled", "/user_new/setRewardFromGame?rewardInfo=" + u + "::1::1.3.3" },
        { "bonus with text", enciphered("/user_new/resetBonusTime", "resetInfo", u + "a") },
        { "unknown endpoint", "/user_new/makeMeRich?x=1" },
    };
    // SQL metacharacters in every text field that is stored or looked up.
    const std::vector<std::pair<std::string, std::string>> sql = {
        { "/user_new/loginUser?loginInfo=", kSql + "::m::o::en::b::1.3.3::::i::" },
        { "/user_new/loginUser?loginInfo=", "dev::m::o::en::b::1.3.3::" + kSql + "::i::" },
        { "/user_new/getGameInfo?playInfo=", kSql + "::1::1::1.3.3" },
        { "/user_new/restoreUser?user_info=", kSql + "::1::" + code + "::dev::i::" },
        { "/user_new/restoreUser?user_info=", code + "::1::" + kSql + "::dev::i::" },
        { "/user_new/restoreUser?user_info=", code + "::1::" + code + "::" + kSql + "::i::" },
        { "/user_new/deleteUserData?user_info=", kSql + "::dev::i" },
        { "/user_new/deleteUserData?user_info=", code + "::" + kSql + "::i" },
        { "/user_new/setBuyItems?buyItemsInfo=", u + "::" + kSql },
        { "/user_new/setBuyKeys?buyKeysInfo=", u + "::" + kSql },
        { "/user_new/getPlayingFriendList?friendInfo=", kSql + "::1001" },
        { "/user_new/getPlayingFriendList?friendInfo=", "fb-token-alice::" + kSql },
        { "/user_new/getInbox?inboxInfo=", kSql },
        { "/user_new/allowInbox?inboxInfo=", kSql + "::1" },
        { "/user_new/sendGift?giftInfo=", kSql + "::1002::gift" },
        { "/user_new/sendGift?giftInfo=", "1001::" + kSql + "::gift" },
        { "/user_new/sendGift?giftInfo=", "1001::1002::" + kSql },
    };
    // The prefix already ends in "=", so the payload is appended directly. The readable fields go
    // into the name because the query itself shows only hex.
    for (const auto& [prefix, fields] : sql) {
        list.push_back({ "sql in " + prefix + fields, prefix + TestClient::payload(fields) });
    }
    // A well-formed receipt, used below where the data parameter is the part at fault.
    const std::string receipt = receiptFields("GPA.9", "com.corvane.pellamor.iap.chips10");
    list.push_back({ "sql in order id",
        "/user_new/setPaylog?data=google::" + u + "::com.corvane.Pellamor&receipt="
            + TestClient::payload(receiptFields(kSql, "com.corvane.pellamor.iap.chips10")) });
    // The order id is an ordinary one here, so the product id is the only field that carries the
    // SQL.
    list.push_back({ "sql in product id",
        "/user_new/setPaylog?data=google::" + u
            + "::com.corvane.Pellamor&receipt=" + TestClient::payload(receiptFields("GPA.9", kSql)) });
    // The data parameter stops after the user id and lacks the package name that the two cases
    // above give.
    list.push_back({ "paylog data short",
        "/user_new/setPaylog?data=google::" + u + "&receipt=" + TestClient::payload(receipt) });
    return list;
}

} // namespace

TEST(MalformedRequests, AreRefusedWithAReasonAndChangeNothing)
{
    ServerHarness server;
    auto login = server.login("dev-1", "fb-token-alice");
    server.login("dev-2", "fb-token-bob");
    int id = login->playerData.userId;
    // The round is bought but not reported, so the report cases name a round that is still open.
    int round = server.buyRound(id, 1, 1)->config.round;
    for (const Case& c : cases(id, login->playerData.userCode, round)) {
        // Taken anew for each case, so a change is blamed on the request that made it and not on
        // the ones after it.
        const std::string before = server.snapshot();
        int http = 0;
        std::string body = server.client().raw(c.query, &http);
        auto reply = parseReply(body);
        // Even a refusal has to be a reply the client can parse; the start of the body is printed
        // when it is not.
        ASSERT_TRUE(reply) << c.name << ": " << body.substr(0, 200);
        EXPECT_NE(reply->status, 0) << c.name;
        EXPECT_FALSE(reply->message.empty()) << c.name;
        EXPECT_EQ(server.snapshot(), before) << c.name;
    }
    // A body over the parameter limit is refused the same way.
    const std::string before = server.snapshot();
    // The first field alone is 81920 characters, sent in a POST body and not in the query.
    auto big = parseReply(server.client().post(
        "/user_new/setNotificationToken", "tokenInfo", std::string(80 * 1024, 'x') + "::a::t::p::en"));
    ASSERT_TRUE(big);
    EXPECT_NE(big->status, 0);
    EXPECT_FALSE(big->message.empty());
    EXPECT_EQ(server.snapshot(), before);
    // The server is still serving and the account is as it was.
    auto after = server.login("dev-1", "fb-token-alice");
    EXPECT_EQ(after->status, 0);
    // The round bought above was never reported, so the account still has the 20 chips it started
    // with.
    EXPECT_EQ(after->playerData.chips, 20);
    if (!server.database().postgres()) {
        EXPECT_EQ(
            server.scalar("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    }
}

TEST(MalformedRequests, ForgedReceiptGrantsNothingAndIsAudited)
{
    ServerHarness server;
    int id = server.login("dev-1")->playerData.userId;
    // The order id stands twice in these fields, once in front and once inside the JSON. The
    // replacement covers the five characters of the first "GPA.9" only, so the JSON keeps the old
    // id.
    std::string receipt = receiptFields("GPA.9", "com.corvane.pellamor.iap.chips1000");
    receipt.replace(0, 5, "GPA.8"); // the order id no longer matches the purchase data
    auto reply = parseReply(server.client().raw("/user_new/setPaylog?data=google::" + std::to_string(id)
        + "::com.corvane.Pellamor&receipt=" + TestClient::payload(receipt)));
    EXPECT_NE(reply->status, 0);
    // Only one device has logged in, so the query needs no user id. A grant would have made this
    // 1020.
    EXPECT_EQ(server.scalar("SELECT chips FROM accounts"), 20);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM purchases"), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind = 'receipt_refused'"), 1);
}
