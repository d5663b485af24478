/*
 * Checks the readable dump of a reply. The packet is filled in by hand, without the JSON parser,
 * and the dump is searched for pieces of text; quoting of strings is tested on its own.
 */
#include "protocol/ResponsePacketPrinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

TEST(ResponsePacketPrinterTest, ShowsNestedRecordsListsAndExactNumbers)
{
    ResponsePacket packet;
    packet.status = -1;
    packet.playerData.coins = INT_MAX;
    packet.playerData.bonusDate = 60.5f;
    packet.config.itemP = { 10, 20 };
    packet.inboxList.push_back({ 11, "fb9", "gift", "Bo", "b.jpg" });
    // Pieces print as one digit each, so the first collection is "101"; an empty one prints
    // "(none)" to stay visible.
    packet.collectionList = { { true, false, true }, {} };
    packet.promotion2.buttonPositions.push_back({ 100.f, 50.5f });
    packet.promotion2.productIds = { "p1", "" };
    packet.forceUpgrade = true;

    const std::string text = ResponsePacketPrinter::print(packet);
    // Each piece is searched for separately, but one that spans several lines also fixes their
    // order and indentation.
    for (const char* line : {
             "status: -1\n",
             "playerData:\n  userId: 0\n",
             "  coins: 2147483647\n",
             "  bonusDate: 60.5\n",
             "  itemP: [10, 20]\n  itemA: []\n",
             "inboxList: 1\n  [0]: id 11, from \"fb9\", type \"gift\", facebookName \"Bo\", facebookPic "
             "\"b.jpg\"\n",
             "friendList: 0\n",
             "collectionList: 2\n  [0]: 101\n  [1]: (none)\n",
             "promotion2:\n  id: 0\n",
             "  productIds: [\"p1\", \"\"]\n  buttonPositions: [(100, 50.5)]\n",
             "updateVersion: \"\"\nforceUpgrade: true\n",
         })
        EXPECT_THAT(text, HasSubstr(line));
}

TEST(ResponsePacketPrinterTest, QuotesTextsSoEveryByteIsVisible)
{
    // Control bytes without a short escape become \x and two upper-case digits, while UTF-8 passes
    // unchanged. The s suffix keeps the zero byte in the text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "", R"("")" },
        { "Back at 6", R"("Back at 6")" },
        { "say \"hi\"\\", R"("say \"hi\"\\")" },
        { "a\nb\tc\r", R"("a\nb\tc\r")" },
        { "a\0b\x1f\x7f"s, R"("a\x00b\x1F\x7F")" },
        { "caf\xC3\xA9", "\"caf\xC3\xA9\"" },
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(ResponsePacketPrinter::quote(text), quoted);
}

} // namespace
