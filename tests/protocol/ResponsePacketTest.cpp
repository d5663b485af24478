/*
 * Checks how the text of a server reply becomes a ResponsePacket. The text must first pass as one
 * strict JSON document; if it does not, there is no packet and one line is logged. A packet
 * without a usable outcome section has status -1 and its other sections stay unread. With one,
 * each section is read on its own, and a value of the wrong type falls back to its default without
 * spoiling the rest. Player values are mostly numbers written as text, while configuration values
 * must be real JSON integers, and many cases below turn on that difference.
 */
#include "protocol/ResponsePacket.h"
#include "protocol/JsonTextGuard.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Collects the protocol log lines of each test, so that a test can also check what was logged, or
// that nothing was.
class ResponsePacketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to remove it. Otherwise a later log line
        // would be added to a vector that no longer exists.
        ProtocolLog::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { ProtocolLog::setSink(nullptr); }

    // Parses a reply that must be JSON.
    ResponsePacket parse(const std::string& body)
    {
        // A reply that fails to parse is reported here, and the test continues on a default packet
        // instead of dereferencing null.
        auto packet = ResponsePacket::create(body);
        EXPECT_NE(packet, nullptr) << body;
        return packet ? *packet : ResponsePacket();
    }

    // Parses a reply with an outcome section and the given other members.
    ResponsePacket parseWith(const std::string& members)
    {
        // Status 0 is put in front because the other sections are not read without an outcome. The
        // members follow a comma, so they must not be empty: a trailing comma is refused as
        // invalid JSON.
        return parse(R"({"result_packet":{"status":0},)" + members + "}");
    }

    // Filled by the sink, one entry for each logged line, oldest first.
    std::vector<std::string> logged;
};

std::string digits(size_t count)
{
    // Sevens serve both as a number and as plain filler inside a string. As a number, 400 of them
    // are about 7.8e399, beyond the largest double of about 1.8e308.
    return std::string(count, '7');
}

// Covers text that is not JSON, JSON followed by more text, comments, single quotes, a byte order
// mark, broken UTF-8, raw control characters, and nesting or numbers beyond the limits. All of
// them must end the same way: no packet and a single log line.
TEST_F(ResponsePacketTest, BodiesThatAreNotOneJsonDocumentGiveNullAndLogInvalidData)
{
    // The s suffix keeps the zero bytes inside a literal. Without it the string would end at the
    // first one, and the body with garbage after it would turn into a valid reply. In the
    // kMaxDepth case the outer object adds one level to kMaxDepth arrays, so it is one level too
    // deep. In the first long exponent, the ten decimals bring -2147483639 down to -2147483649,
    // one below the smallest 32-bit integer.
    const std::vector<std::string> bodies = {
        "",
        "<html><body>502 Bad Gateway</body></html>",
        R"({"result_packet":{"status":0}} x)",
        R"({"result_packet":{"status":0}}{})",
        "{\"result_packet\":{\"status\":0}}\0garbage"s,
        "{\"result_packet\":{\"status\":0,\"message\":\"a\0b\"}}"s,
        R"({"result_packet":{"status":0},})",
        "// note\n{}",
        "{'result_packet':{}}",
        "\xEF\xBB\xBF{}",
        // Not UTF-8: a bad continuation, an overlong slash, a surrogate, a code point above U+10FFFF.
        "{\"result_packet\":{\"message\":\"\xC3\x28\"}}",
        "{\"result_packet\":{\"message\":\"\xC0\xAF\"}}",
        "{\"result_packet\":{\"message\":\"\xED\xA0\x80\"}}",
        "{\"result_packet\":{\"message\":\"\xF4\x90\x80\x80\"}}",
        "{\"result_packet\":{\"message\":\"\\\0\"}}"s,
        // A multi-byte character cut off by the end of the text: must not read past the end.
        "{\"result_packet\":{\"message\":\"truncated\xF3\"",
        "{\"result_packet\":{\"message\":\"truncated\xE2\x82",
        "[" + std::string(100000, '['),
        "[" + std::string(100000, '[') + std::string(100001, ']'),
        "{\"a\":" + std::string(JsonTextGuard::kMaxDepth, '[') + std::string(JsonTextGuard::kMaxDepth, ']')
            + "}",
        "{\"a\":1e400}",
        // Exponents of ten or more significant digits: RapidJSON's exponent sum would overflow.
        "{\"a\":0.0000000001e-2147483639}",
        "{\"a\":1e-2147483649}",
        "{\"a\":[1,-1E+1234567890]}",
        "{\"a\":" + digits(400) + "}",
        "{\"a\":0." + std::string(JsonTextGuard::kMaxNumberLength, '0') + "1e-999999999}",
        "{\"a\":" + digits(10000) + "}",
        // Raw control characters, inside a string long enough for the parser's 16-byte scan or not.
        "{\"result_packet\":{\"message\":\"\x1B\"}}",
        "{\"result_packet\":{\"message\":\"" + digits(40) + "\x1A" + digits(40) + "\"}}",
        "{\"result_packet\":{\"message\":\"" + digits(40) + "\x1F\"}}",
        "{\"result_packet\":{\"message\":\"" + digits(40) + "\t\"}}",
        "{\"result_packet\":\x01{\"status\":0}}",
    };
    for (const std::string& body : bodies) {
        // Cleared for each body, so that the comparison below proves exactly one line for this
        // refusal and not a total.
        logged.clear();
        // The failure text is cut to 80 characters because some bodies are more than 200,000
        // characters long.
        EXPECT_EQ(ResponsePacket::create(body), nullptr) << body.substr(0, 80);
        EXPECT_EQ(logged, std::vector<std::string> { "Invalid data" }) << body.substr(0, 80);
    }
}

// The counterpart of the refusals above: these texts go right up to a limit, or only look as if
// they crossed one. Status 2 is used because it can be mistaken neither for the -1 of a missing
// outcome nor for a plain 0.
TEST_F(ResponsePacketTest, TextsAtTheLimitsParse)
{
    // The exponent of nine digits stays in range even with its ten decimals, at -1000000009. In
    // 1e-0000000000005 the leading zeros do not count as significant digits. The long fraction is
    // 2 characters for "0.", kMaxNumberLength - 3 zeros and a final 1, exactly kMaxNumberLength in
    // all. The nested arrays are kMaxDepth - 1 deep, and the object around them makes it
    // kMaxDepth.
    const std::vector<std::string> bodies = {
        " \t\r\n{\"result_packet\":{\"status\":2}} \n",
        R"({"result_packet":{"status":2},"a":0.0000000001e-999999999,"b":-1E+308,"c":-0,"d":1e-0000000000005})",
        "{\"result_packet\":{\"status\":2},\"a\":0." + std::string(JsonTextGuard::kMaxNumberLength - 3, '0')
            + "1}",
        // Inside strings nothing counts as a number or as nesting, even after an escaped quote.
        R"({"result_packet":{"status":2,"message":"build e-12345678901 \"1e-99999999999\""}})",
        "{\"result_packet\":{\"status\":2,\"message\":\"" + std::string(JsonTextGuard::kMaxDepth + 1, '[')
            + "\"}}",
        "{\"result_packet\":{\"status\":2,\"message\":\"\\\"" + digits(5000) + "\"}}",
        "{\"result_packet\":{\"status\":2},\"deep\":" + std::string(JsonTextGuard::kMaxDepth - 1, '[')
            + std::string(JsonTextGuard::kMaxDepth - 1, ']') + "}",
        "{\"result_packet\":{\"status\":2,\"message\":\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB1 "
        "\xF4\x8F\xBF\xBF\"}}",
        "{\r\n\t\"result_packet\": {\r\n\t\t\"status\": 2,\r\n\t\t\"message\": \"" + digits(40)
            + "\"\r\n\t}\r\n}",
        R"({"result_packet":{"status":2,"message":"picture_large.png, type=e-mail, 3e+10 e+01234567890"}})",
    };
    for (const std::string& body : bodies)
        EXPECT_EQ(parse(body).status, 2) << body.substr(0, 80);
    // Checked once after the loop, since none of the accepted texts may log anything.
    EXPECT_TRUE(logged.empty());
}

// The text is looked at sixteen bytes at a time: what is wrong must be found wherever it falls in a
// block, a character cut by a block's end included.
TEST_F(ResponsePacketTest, UnusualBytesCountAtEveryPositionOfABlock)
{
    // Characters of two, three and four bytes, so that a block's end can fall inside each kind.
    const std::string wellFormed = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB1";
    // In order: a bad second byte, a three-byte and a four-byte character cut short by the closing
    // quote, a lone continuation byte, a control character, DEL followed by a control character,
    // and a surrogate. JSON allows a raw DEL inside a string, so it is the 0x0B after it that must
    // be noticed.
    const std::vector<std::string> refused
        = { "\xC3\x28", "\xE2\x82", "\xF0\x9F\x8E", "\x80", "\x1B", "\x7F\x0B", "\xED\xA0\x80" };
    // 34 paddings are two full blocks of sixteen and two more, so the bytes under test start at
    // each offset within a block at least twice.
    for (size_t pad = 0; pad < 34; ++pad) {
        const std::string before = "{\"result_packet\":{\"status\":2,\"message\":\"" + std::string(pad, 'a');
        const ResponsePacket packet = parse(before + wellFormed + "\"}}");
        // Comparing the whole message shows that the accepted characters arrive unchanged, not
        // merely that the text parses.
        EXPECT_EQ(packet.message, std::string(pad, 'a') + wellFormed) << pad;
        for (const std::string& bytes : refused)
            EXPECT_EQ(ResponsePacket::create(before + bytes + "\"}}"), nullptr) << pad << " " << bytes;
        // An exponent of ten significant digits is refused wherever it starts.
        EXPECT_EQ(ResponsePacket::create(before + "\"},\"a\":0.0000000001e-2147483639}"), nullptr) << pad;
        // An exponent of nine digits at the same place must still pass, so the refusal above is
        // due to its length and not to its position.
        EXPECT_EQ(parse(before + "\"},\"a\":1e-123456789}").status, 2) << pad;
    }
}

// These are all valid JSON, so a packet exists, unlike for the bodies refused above. The last two
// carry filled sections, and their user id 7 and 15 coins must not show up in it. An outcome of
// null counts as missing.
TEST_F(ResponsePacketTest, WithoutAnOutcomeSectionTheStatusIsMinusOneAndNothingIsRead)
{
    const std::vector<std::string> bodies = {
        "{}",
        "[]",
        "5",
        "\"result_packet\"",
        R"({"result_packet":null,"user_packet":{"user_id":"7"},"maintain_notice":{"title":"t"}})",
        R"({"user_packet":{"user_id":"7","coins":"15"},"inbox_packet":[{"id":"1"}]})",
    };
    for (const std::string& body : bodies) {
        const ResponsePacket packet = parse(body);
        EXPECT_EQ(packet.status, -1) << body;
        EXPECT_EQ(packet.message, "") << body;
        EXPECT_EQ(packet.playerData.userId, 0) << body;
        EXPECT_EQ(packet.playerData.coins, 0) << body;
        EXPECT_EQ(packet.maintainTitle, "") << body;
        EXPECT_TRUE(packet.inboxList.empty()) << body;
    }
}

// Only a number written as an integer counts. 3.0 and 3e0 have the value 3 but are not integers to
// the parser, and 2147483648 is one more than an int can hold, so all three give -1.
TEST_F(ResponsePacketTest, StatusIsReadOnlyFromA32BitJsonInteger)
{
    const std::vector<std::pair<std::string, int>> cases = {
        { R"({"status":0})", 0 }, { R"({"status":3})", 3 }, { R"({"status":-5})", -5 },
        { R"({"status":2147483647})", INT_MAX }, { R"({"status":-2147483648})", INT_MIN },
        // Anything else is no outcome at all: read as success, a proxy's page would grant a purchase.
        { R"({"status":"0"})", -1 }, { R"({"status":"3"})", -1 }, { R"({"status":3.0})", -1 },
        { R"({"status":3e0})", -1 }, { R"({"status":2147483648})", -1 }, { R"({"status":true})", -1 },
        { R"({"status":null})", -1 }, { R"({"message":"x"})", -1 }, { R"({})", -1 },
        { R"("refused")", -1 }, // present (not null) but not an object: nothing to read
    };
    for (const auto& [section, status] : cases)
        EXPECT_EQ(parse(R"({"result_packet":)" + section + "}").status, status) << section;
}

TEST_F(ResponsePacketTest, ResultMessageAndNoticesAreTexts)
{
    const ResponsePacket packet = parse(R"({
        "result_packet": {"status": 4, "message": "Not enough coins"},
        "maintain_notice": {"title": "Maintenance", "notice": "Back at 6"},
        "notice_notice": {"title": "News", "notice": 12},
        "update_notice": {"notice": "Please update", "url": "https://example.test/app", "version": "1.3.4"},
        "reward_packet": {"has_reward": "1", "description": "Welcome back"}
    })");
    EXPECT_EQ(packet.status, 4);
    EXPECT_EQ(packet.message, "Not enough coins");
    EXPECT_EQ(packet.maintainTitle, "Maintenance");
    EXPECT_EQ(packet.maintainNotice, "Back at 6");
    EXPECT_EQ(packet.noticeTitle, "News");
    // The notice was sent as the number 12. It is not turned into the text "12" but left empty.
    EXPECT_EQ(packet.noticeNotice, "");
    EXPECT_EQ(packet.updateNotice, "Please update");
    EXPECT_EQ(packet.updateUrl, "https://example.test/app");
    EXPECT_EQ(packet.updateVersion, "1.3.4");
    // The update section is present but has no force_upgrade, and that must not force an upgrade.
    EXPECT_FALSE(packet.forceUpgrade);
    EXPECT_EQ(packet.hasReward, 1);
    EXPECT_EQ(packet.rewardDescription, "Welcome back");
    // An escaped zero character is legal JSON and stays in the message, which is then three
    // characters long. The s suffix keeps the expected text at that length too.
    EXPECT_EQ(parse(R"({"result_packet":{"message":"a\u0000b"}})").message, "a\0b"s);
}

// The text is read as a leading integer, and any value but 0 sets the flag: "  2 apples" gives 2
// and so true, "yes" gives 0 and so false. A bare 1 or true is not text and leaves the flag off.
TEST_F(ResponsePacketTest, ForceUpgradeIsAFlagInText)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        { R"("1")", true },
        { R"("  2 apples")", true },
        { R"("-1")", true },
        { R"("0")", false },
        { R"("yes")", false },
        { R"(1)", false },
        { R"(true)", false },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(parseWith(R"("update_notice":{"force_upgrade":)" + value + "}").forceUpgrade, expected)
            << value;
}

// Leading spaces and a sign are accepted, and reading stops at the first character that is not a
// digit: "12ab" gives 12 and "ab12" gives 0. Values too large for an int stop at INT_MAX or
// INT_MIN instead of wrapping. Numbers that are not in quotes, null and arrays give 0.
TEST_F(ResponsePacketTest, PlayerIntegersAreNumbersInText)
{
    const std::vector<std::pair<std::string, int>> cases = {
        { R"("15")", 15 },
        { R"(15)", 0 },
        { R"("  -7 coins")", -7 },
        { R"("+8")", 8 },
        { R"("12ab")", 12 },
        { R"("ab12")", 0 },
        { R"("")", 0 },
        { R"("-")", 0 },
        { R"("\u00001")", 0 },
        { R"("2147483647")", INT_MAX },
        { R"("-2147483648")", INT_MIN },
        { R"("99999999999999999999")", INT_MAX },
        { R"("-99999999999999999999")", INT_MIN },
        { R"(null)", 0 },
        { R"(["15"])", 0 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(parseWith(R"("user_packet":{"coins":)" + value + "}").playerData.coins, expected) << value;
}

TEST_F(ResponsePacketTest, PlayerRecordReadsEveryKey)
{
    const ResponsePacket packet = parseWith(R"("user_packet": {
        "user_id": "42", "user_code": "AB12", "facebook_id": "fb1", "facebook_name": "Ann",
        "facebook_pic": "https://pics.test/a.jpg", "apple_user": "ap1", "apple_name": "Ann A",
        "auth_type": "guest", "level": "7", "exp": "700", "min_exp": "600", "max_exp": "900",
        "coins": "1500", "chips": "30", "keys": "2", "item_coins": "1", "item_chips": "2",
        "item_single": "3", "item_double": "4", "item_instant": "5", "item_chest": "6",
        "msg_count": "9", "bonus_date": "60"})");
    const PlayerData& p = packet.playerData;
    EXPECT_EQ(p.userId, 42);
    EXPECT_EQ(p.userCode, "AB12");
    EXPECT_EQ(p.facebookId, "fb1");
    EXPECT_EQ(p.facebookName, "Ann");
    EXPECT_EQ(p.facebookPic, "https://pics.test/a.jpg");
    EXPECT_EQ(p.appleUser, "ap1");
    EXPECT_EQ(p.appleName, "Ann A");
    EXPECT_EQ(p.authType, "guest");
    // Comparing the values as one list shows swapped fields at a glance, because a failure prints
    // both lists in full.
    EXPECT_EQ(std::vector<int>({ p.level, p.exp, p.minExp, p.maxExp, p.coins, p.chips, p.keys }),
        std::vector<int>({ 7, 700, 600, 900, 1500, 30, 2 }));
    EXPECT_EQ(std::vector<int>({ p.itemCoins, p.itemChips, p.itemSingle, p.itemDouble, p.itemInstant,
                  p.itemChest, p.msgCount }),
        std::vector<int>({ 1, 2, 3, 4, 5, 6, 9 }));
    EXPECT_FLOAT_EQ(p.bonusDate, 60.0f);

    // A missing user id does not stop the other fields from being read. The packet passes on what
    // it got; it is the profile that turns down a record with user id 0.
    const PlayerData withoutId = parseWith(R"("user_packet":{"user_code":"X","facebook_name":5})").playerData;
    EXPECT_EQ(withoutId.userId, 0);
    EXPECT_EQ(withoutId.userCode, "X");
    EXPECT_EQ(withoutId.facebookName, "");
}

// The rule is the reverse of the one for player values: 50 is accepted and "50" gives 0. Numbers
// written with a point or an exponent give 0 too, even when their value is whole, and so does
// 4294967296, which does not fit an int.
TEST_F(ResponsePacketTest, ConfigIntegersMustBeJsonIntegers)
{
    const std::vector<std::pair<std::string, int>> cases = {
        { R"(50)", 50 },
        { R"(-3)", -3 },
        { R"("50")", 0 },
        { R"(50.0)", 0 },
        { R"(5e1)", 0 },
        { R"(4294967296)", 0 },
        { R"(false)", 0 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(parseWith(R"("config_packet":{"percent":)" + value + "}").config.percent, expected)
            << value;

    // The four pairs of minimum and maximum get the values 1 to 8 in order, so a key read into its
    // neighbour's field would show.
    const GameConfig c = parseWith(R"("config_packet": {"player_count": 30, "percent": 20, "item_cool": 4,
        "round": 981, "xp_min": 1, "xp_max": 2, "chip_min": 3, "chip_max": 4, "coin_min": 5, "coin_max": 6,
        "key_min": 7, "key_max": 8, "item_p": [10, 20, 30, 15, 5, 20], "item_a": [1, 2]})")
                             .config;
    EXPECT_EQ(std::vector<int>({ c.playerCount, c.percent, c.itemCool, c.round, c.xpMin, c.xpMax, c.chipMin,
                  c.chipMax, c.coinMin, c.coinMax, c.keyMin, c.keyMax }),
        std::vector<int>({ 30, 20, 4, 981, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(c.itemP, std::vector<int>({ 10, 20, 30, 15, 5, 20 }));
    EXPECT_EQ(c.itemA, std::vector<int>({ 1, 2 }));
    EXPECT_EQ(parseWith(R"("config_packet":{"player_count":0})").config.round, 0);
}

// The round's seed is a whole number of at most 53 bits; anything else leaves the round to draw on
// the device, as with an older server that sends none.
TEST_F(ResponsePacketTest, TheRoundsSeedIsAWholeNumberOfAtMost53Bits)
{
    // The largest accepted value is 2 to the power of 53 minus 1; the next number up needs a 54th
    // bit and is refused. The result is optional because 0 is a real seed and must stay distinct
    // from no seed at all.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        { "0", 0 },
        { "9007199254740991", 9007199254740991ULL },
        { "9007199254740992", std::nullopt },
        { "-1", std::nullopt },
        { "12.5", std::nullopt },
        { R"("77")", std::nullopt },
        { "null", std::nullopt },
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(parseWith(R"("config_packet":{"player_count":30,"round":5,"seed":)" + value + "}").config.seed,
            expected)
            << value;
    }
    // A configuration that has a round but no seed must give an empty value, not a seed of 0.
    EXPECT_FALSE(parseWith(R"("config_packet":{"player_count":30,"round":5})").config.seed);
}

// The position in the list tells which kind a weight belongs to. In the last case, dropping the
// unusable entries would move the 5 from index 4 to index 1 and give its weight to another kind.
TEST_F(ResponsePacketTest, PowerItemWeightsKeepTheirPositions)
{
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        { R"([])", {} },
        { R"({"0":1})", {} },
        { R"("1,2")", {} },
        // A weight that is not an integer counts as 0 so the kinds after it keep their place.
        { R"([1, "2", 3.5, null, 5, 6])", { 1, 0, 0, 0, 5, 6 } },
    };
    for (const auto& [value, expected] : cases) {
        // The same value goes to both lists, so each case checks item_p and item_a together.
        const GameConfig c
            = parseWith(R"("config_packet":{"item_p":)" + value + ",\"item_a\":" + value + "}").config;
        EXPECT_EQ(c.itemP, expected) << value;
        EXPECT_EQ(c.itemA, expected) << value;
    }
}

// The product, position and name of a button share one index. An unusable entry therefore leaves
// an empty text or the point 0,0 in its place instead of being dropped, which would shift the
// entries after it.
TEST_F(ResponsePacketTest, EventNoticeListsStayAlignedByIndex)
{
    const EventData e = parseWith(R"("event_notice": {"id": "3", "picture": "https://cdn.test/e.png",
        "product_id": ["com.corvane.pellamor.iap.coins1000", 7, "p3"],
        "button_position": [{"x": 100, "y": 50.5}, 7, {"x": "1", "y": -2}, {"x": 1e300}],
        "button_name": ["Buy", null, "Get"]})")
                            .eventNotice;
    EXPECT_EQ(e.id, 3);
    EXPECT_EQ(e.picture, "https://cdn.test/e.png");
    EXPECT_EQ(e.productIds, std::vector<std::string>({ "com.corvane.pellamor.iap.coins1000", "", "p3" }));
    EXPECT_EQ(e.buttonNames, std::vector<std::string>({ "Buy", "", "Get" }));
    ASSERT_EQ(e.buttonPositions.size(), 4u);
    // The third point has its x as text, which is not read, while its y of -2 still counts. The
    // fourth has an x of 1e300, which fits a double but not a float, so it is held at FLT_MAX, and
    // its missing y is 0.
    const std::vector<std::pair<float, float>> points
        = { { 100.f, 50.5f }, { 0.f, 0.f }, { 0.f, -2.f }, { FLT_MAX, 0.f } };
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(e.buttonPositions[i].x, points[i].first) << i;
        EXPECT_FLOAT_EQ(e.buttonPositions[i].y, points[i].second) << i;
    }
    // The event's id has to be text, unlike its coordinates, so a bare 3 leaves 0. A single
    // product given as text instead of a list gives no products.
    EXPECT_EQ(parseWith(R"("event_notice":{"id":3,"product_id":"p1"})").eventNotice.id, 0);
    EXPECT_TRUE(parseWith(R"("event_notice":{"product_id":"p1"})").eventNotice.productIds.empty());
}

// The three sections look alike but must not mix. The second repeats values of the first as bare
// numbers, so its status and probability must stay 0 rather than show the 1 and 30 of the first.
TEST_F(ResponsePacketTest, PromotionsAreReadIntoTheirOwnRecordsFromTexts)
{
    const ResponsePacket packet = parseWith(R"(
        "promotion_packet": {"picture": "a.png", "picture_pop": "a_pop.png", "open_probability": "30",
                             "url": "https://promo.test/a", "promotion_game_id": "77", "status": "1"},
        "promotion_packet2": {"status": 1, "open_probability": 30, "url": 5},
        "promotion_packet3": {"status": "2", "id": "9"})");
    EXPECT_EQ(packet.promotion.picture, "a.png");
    EXPECT_EQ(packet.promotion.picturePop, "a_pop.png");
    EXPECT_EQ(packet.promotion.openProbability, 30);
    EXPECT_EQ(packet.promotion.url, "https://promo.test/a");
    // The game id stays a text even though it consists of digits.
    EXPECT_EQ(packet.promotion.promotionGameId, "77");
    EXPECT_EQ(packet.promotion.status, 1);
    EXPECT_EQ(packet.promotion2.status, 0);
    EXPECT_EQ(packet.promotion2.openProbability, 0);
    EXPECT_EQ(packet.promotion2.url, "");
    EXPECT_EQ(packet.promotion3.status, 2);
    // The id sent as "9" is not taken over into a promotion, so the field keeps its default.
    EXPECT_EQ(packet.promotion3.id, 0);
    EXPECT_EQ(packet.eventNotice.status, 0);
}

// Here position has no meaning, so elements that are not objects are dropped: five elements give
// two entries, and the last one moves up to index 1. An object with unusable fields is kept, with
// defaults in their place.
TEST_F(ResponsePacketTest, InboxKeepsObjectElementsWithTheirTextFields)
{
    const std::vector<InboxData> inbox = parseWith(R"("inbox_packet": [
        {"id": "11", "from": "fb9", "type": "gift", "facebook_name": "Bo", "facebook_pic": "b.jpg"},
        5, "x", null,
        {"id": 12, "type": ["request"], "facebook_name": "Cy"}])")
                                             .inboxList;
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(inbox[0].id, 11);
    EXPECT_EQ(inbox[0].from, "fb9");
    EXPECT_EQ(inbox[0].type, "gift");
    EXPECT_EQ(inbox[0].facebookName, "Bo");
    EXPECT_EQ(inbox[0].facebookPic, "b.jpg");
    EXPECT_EQ(inbox[1].id, 0);
    EXPECT_EQ(inbox[1].type, "");
    EXPECT_EQ(inbox[1].facebookName, "Cy");
    // An empty list, an object instead of a list, and no inbox section at all. The unrelated
    // member in the last case is there because parseWith needs at least one.
    for (const char* members : { R"("inbox_packet":[])", R"("inbox_packet":{"id":"1"})", R"("x":1)" })
        EXPECT_TRUE(parseWith(members).inboxList.empty()) << members;
}

// Two rules meet here. Within a theme, a piece that is not an integer is dropped, and of the
// integers only 1 means owned, so [2, -1, 1.0, true, null, 1] leaves false, false, true. A theme
// that is not a list stays as an empty one, so in [5, [], {"a": 1}, [1]] the last theme keeps
// index 3. The profile looks themes up by that index.
TEST_F(ResponsePacketTest, CollectionsCountOnlyIntegerPieces)
{
    using Pieces = std::vector<std::vector<bool>>;
    const std::vector<std::pair<std::string, Pieces>> cases = {
        { R"([[1, 0, 1]])", { { true, false, true } } },
        { R"([[1, "1"]])", { { true } } },
        { R"([[2, -1, 1.0, true, null, 1]])", { { false, false, true } } },
        { R"([5, [], {"a": 1}, [1]])", { {}, {}, {}, { true } } },
        { R"([])", {} },
        { R"({"0": [1]})", {} },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(parseWith(R"("collection_packet":)" + value).collectionList, expected) << value;
}

// The outcome is good, so status stays 0, and each wrongly typed section is passed over by itself.
// The friend packet is an object with a plausible id, yet it adds no friend because a list is
// expected.
TEST_F(ResponsePacketTest, SectionsOfTheWrongTypeKeepDefaults)
{
    const ResponsePacket packet = parseWith(R"("user_packet": "42", "config_packet": [30],
        "event_notice": 3, "promotion_packet": [], "maintain_notice": "down",
        "friend_packet": {"facebook_id": "f1"})");
    EXPECT_EQ(packet.status, 0);
    EXPECT_EQ(packet.playerData.userId, 0);
    EXPECT_EQ(packet.config.playerCount, 0);
    EXPECT_EQ(packet.eventNotice.id, 0);
    EXPECT_EQ(packet.promotion.picture, "");
    EXPECT_EQ(packet.maintainTitle, "");
    EXPECT_TRUE(packet.friendList.empty());
}

// An entry needs to be an object with a facebook_id to count, so two of the four are dropped and
// the others keep their order.
TEST_F(ResponsePacketTest, FriendPacketEntriesFillTheFriendListInOrder)
{
    const ResponsePacket packet = parseWith(R"("friend_packet": [
        {"facebook_id": "1002", "first_name": "Bob", "last_name": "Baker", "picture": "https://x/b.png",
         "level": "12"},
        "not a friend", {"first_name": "No id"},
        {"facebook_id": "1003", "first_name": "Cy", "level": 4}])");
    ASSERT_EQ(packet.friendList.size(), 2u);
    const FriendData& bob = packet.friendList[0];
    EXPECT_EQ(bob.friendId, "1002");
    EXPECT_EQ(bob.firstName, "Bob");
    EXPECT_EQ(bob.lastName, "Baker");
    EXPECT_EQ(bob.pictureUrl, "https://x/b.png");
    EXPECT_EQ(bob.level, 12);
    // The reply carries nothing for the flags, so a friend starts with all eight at zero.
    EXPECT_EQ(bob.flags, (std::array<uint8_t, 8> {}));
    // Like every number of the reply, the level travels as text; a JSON number leaves the default.
    EXPECT_EQ(packet.friendList[1].friendId, "1003");
    EXPECT_EQ(packet.friendList[1].lastName, "");
    EXPECT_EQ(packet.friendList[1].level, 0);
}

// Filling a packet a second time has to clear the lists first. Otherwise the weights would read 1,
// 2, 3, and the inbox and collections of the first reply would seem to belong to the second, which
// does not mention them.
TEST_F(ResponsePacketTest, InitOnAUsedPacketShowsOnlyTheNewReply)
{
    ResponsePacket packet;
    ASSERT_TRUE(packet.init(R"({"result_packet":{"status":0},"config_packet":{"item_p":[1,2]},
        "inbox_packet":[{"id":"1"}],"collection_packet":[[1]]})"));
    ASSERT_TRUE(packet.init(R"({"result_packet":{"status":0},"config_packet":{"item_p":[3]}})"));
    EXPECT_EQ(packet.config.itemP, std::vector<int>({ 3 }));
    EXPECT_TRUE(packet.inboxList.empty());
    EXPECT_TRUE(packet.collectionList.empty());
    // On text that is not JSON, init reports false; create gives a null pointer in the same
    // situation.
    EXPECT_FALSE(packet.init("not json"));
}

} // namespace
