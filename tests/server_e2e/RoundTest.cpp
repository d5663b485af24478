/*
 * Buys rounds and reports their results over the server's own requests, then compares the replies
 * and the stored rows with exact sums. A purchase returns a round number that the later report
 * must name. The price is not taken at purchase but when the round is settled: by its report, by
 * the next purchase, or by a login a day later. The sums start from a new account's 1000 coins, 20
 * chips, 3 keys and level 1, so a change to those starting values breaks most of them.
 */
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerHarness.h"

#include "server/game/RoundCeiling.h"
#include "server/game/RoundReplay.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Player {
    int id = 0;
};

// Logs in under a device name not used before in the test, which gives an account with the
// starting balance. A refused login is recorded as a failure but does not stop the test, so later
// failures may only follow from it.
Player newPlayer(ServerHarness& server, const std::string& device)
{
    auto login = server.login(device);
    EXPECT_EQ(login->status, 0);
    return { login->playerData.userId };
}

} // namespace

// The first report pays 100 coins on top of 1000, and the chips come to 20 - 1 for the price + 1
// won = 20. The resent one must answer with status 0 and the same balance, so that a game which
// lost the first answer can carry on.
TEST(Rounds, ReportedTwicePaysOnce)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-1");
    int round = server.buyRound(p.id, 1, 1)->config.round;
    std::string fields = reportFields(p.id, 10, 100, 1, 0, {}, -1, round);
    auto first = server.report(fields);
    ASSERT_EQ(first->status, 0) << first->message;
    EXPECT_EQ(first->playerData.coins, 1100);
    EXPECT_EQ(first->playerData.chips, 20);
    auto second = server.report(fields); // the game resending a report whose answer it lost
    EXPECT_EQ(second->status, 0);
    EXPECT_EQ(second->playerData.coins, 1100);
    EXPECT_EQ(second->playerData.chips, 20);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM reports"), 1);
}

TEST(Rounds, ReportForAnotherPlayersRoundIsRefusedAndAudited)
{
    ServerHarness server;
    Player alice = newPlayer(server, "dev-a");
    Player mallory = newPlayer(server, "dev-m");
    int round = server.buyRound(alice.id, 1, 1)->config.round;
    auto stolen = server.report(reportFields(mallory.id, 10, 500, 5, 1, {}, -1, round));
    EXPECT_NE(stolen->status, 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind = 'foreign_round'"), 1);
    EXPECT_EQ(server.scalar("SELECT coins FROM accounts WHERE id = " + std::to_string(mallory.id)), 1000);
    EXPECT_NE(
        server.report(reportFields(mallory.id, 1, 1, 0, 0, {}, -1, 999999))->status, 0); // no such round
    // The refused reports must leave the round open: its owner can still report it and gets 1000 +
    // 50 coins.
    auto own = server.report(reportFields(alice.id, 10, 50, 1, 0, {}, -1, round));
    EXPECT_EQ(own->status, 0);
    EXPECT_EQ(own->playerData.coins, 1050);
}

// A report of the most every field can hold, for one card in the first hotel: paid only what the
// best play of that round's seed could have paid, right after the purchase and after the round's
// whole time, and audited each time.
TEST(Rounds, AForgedReportPaysNoMoreThanItsDealtRoundCould)
{
    ServerHarness server([](ServerConfig& config) { config.roundTimeLimit = true; });
    const HotelSettings& hotel = server.config().hotels[0];
    Round bought;
    bought.hotel = 1;
    bought.cards = 1;
    bought.price = 1;
    // Computed while `bought` has no seed yet, as the looser limit the seeded one is compared with
    // below. The 20 - 1 is the chips left after the price of one card.
    const RoundCeiling seedless = RoundCeiling::of(bought, hotel, 20 - 1);
    constexpr int kMost = 2147483647;
    struct Case {
        const char* name;
        std::int64_t waited; // seconds from the purchase to the report
        int mostCalls; // the calls that time allows at most
    };
    for (const Case& c : { Case { "right after the purchase", 0, 0 }, Case { "after the whole round", 420, 75 } }) {
        SCOPED_TRACE(c.name);
        // Each case needs its own account, since the sums below start from an untouched balance.
        Player p = newPlayer(server, std::string("dev-forged-") + (c.waited ? "late" : "soon"));
        const int round = server.buyRound(p.id, 1, 1)->config.round;
        // The seed is read from the stored round, because the replay below must deal the same
        // round as the server did.
        bought.seed = std::uint64_t(server.scalar("SELECT seed FROM rounds WHERE id = " + std::to_string(round)));
        server.clock().advance(c.waited);
        // The replay gets the same seed, chips and waiting time as the server's round, so its
        // ceiling is the exact pay expected, not just an upper bound.
        const RoundReplay::Limits limits
            = RoundReplay::of(bought, *bought.seed, hotel, { 20 - 1, {} }, c.waited);
        EXPECT_LE(limits.calls, c.mostCalls);
        auto forged = server.report(reportFields(p.id, kMost, kMost, kMost, kMost, { 0, 0, 0, 0, 0, 0 }, -1, round));
        ASSERT_EQ(forged->status, 0) << forged->message;
        EXPECT_EQ(forged->playerData.coins, 1000 + limits.ceiling.coins);
        EXPECT_EQ(forged->playerData.exp, limits.ceiling.xp);
        EXPECT_EQ(forged->playerData.keys, 3 + limits.ceiling.keys);
        const int levels = forged->playerData.level - 1;
        // Levels gained pay chips too. The product equals the sum of 2 × n over the levels n from
        // 2 to the one reached: at level 3 it is 2 × 5 = 10, which is 4 + 6.
        EXPECT_EQ(forged->playerData.chips, 20 - 1 + limits.ceiling.chips + levels * (forged->playerData.level + 2));
        // Far below what a round of one card could pay before its calls and cards were known.
        EXPECT_LT(limits.ceiling.coins, seedless.coins / 2);
        EXPECT_LT(limits.ceiling.xp, seedless.xp / 2);
        EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped' AND round_id = "
                      + std::to_string(round)),
            1);
    }
}

TEST(Rounds, UnreportedRoundIsSettledAtTheNextPurchaseOrAfterADay)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-u");
    int first = server.buyRound(p.id, 2, 1)->config.round; // price 2
    // The next purchase settles the first round's price; its late report is then refused.
    auto next = server.buyRound(p.id, 1, 1);
    // Only the first round's price of 2 is gone, 20 - 2 = 18; the new round's 1 is still due.
    EXPECT_EQ(next->playerData.chips, 18);
    EXPECT_NE(server.report(reportFields(p.id, 5, 50, 1, 0, {}, -2, first))->status, 0);
    // A report that got no answer is still accepted after the next login, once.
    server.login("dev-u");
    auto late = server.report(reportFields(p.id, 5, 50, 1, 0, {}, -1, next->config.round));
    ASSERT_EQ(late->status, 0) << late->message;
    // The price of 1 and the chip won cancel out, so 18 stays 18.
    EXPECT_EQ(late->playerData.chips, 18);
    EXPECT_EQ(late->playerData.coins, 1050);
    // A round left a day without a report is settled, price only.
    int forgotten = server.buyRound(p.id, 3, 1)->config.round;
    server.clock().advance(24 * 3600);
    // Unlike the login above, which left a fresh round open, this one settles the day-old round:
    // 18 - 3 = 15.
    EXPECT_EQ(server.login("dev-u")->playerData.chips, 15);
    EXPECT_NE(server.report(reportFields(p.id, 5, 50, 1, 0, {}, -3, forgotten))->status, 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM rounds WHERE state = 0"), 0);
}

TEST(Rounds, ExitReportSettlesPriceAndCardChanges)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-x");
    int round = server.buyRound(p.id, 4, 1)->config.round;
    // Written out by hand: -2 is the change in chips during the round, -4 the price, and the last
    // field the round.
    auto exit = server.report(
        std::to_string(p.id) + "::0::0::-2::0::0::0::0::0::0::0::-4::" + std::to_string(round));
    ASSERT_EQ(exit->status, 0);
    EXPECT_EQ(exit->playerData.chips, 20 - 4 - 2);
    EXPECT_EQ(exit->playerData.coins, 1000);
}

TEST(Rounds, PurchaseChecksChipsHotelAndCards)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-c");
    EXPECT_NE(server.buyRound(p.id, 4, 10)->status, 0); // hotel 10 opens at level 70
    EXPECT_NE(server.buyRound(p.id, 5, 1)->status, 0); // at most four cards
    EXPECT_NE(server.buyRound(p.id, 1, 12)->status, 0); // no such hotel
    EXPECT_NE(server.buyRound(p.id + 100, 1, 1)->status, 0);
    server.buyRound(p.id, 4, 1); // 4 of 20 chips, settled at the next purchase
    server.buyRound(p.id, 4, 1);
    server.buyRound(p.id, 4, 1);
    server.buyRound(p.id, 4, 1);
    auto last = server.buyRound(p.id, 4, 1); // 16 paid, 4 left: allowed
    EXPECT_EQ(last->status, 0);
    EXPECT_EQ(last->playerData.chips, 4);
    auto broke = server.buyRound(p.id, 1, 1); // the open round's 4 are due first
    EXPECT_NE(broke->status, 0);
    // The refusal also undoes the settling of the open round: the stored chips stay at 4 and do
    // not drop to 0.
    EXPECT_EQ(server.scalar("SELECT chips FROM accounts WHERE id = " + std::to_string(p.id)), 4);
}

TEST(Rounds, TutorialPaysOncePerAccount)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-t");
    // A tutorial report has 0 for both price and round, so no purchase comes before it.
    std::string tutorial = std::to_string(p.id) + "::0::100::0::0::0::0::0::0::0::0::0::0";
    EXPECT_EQ(server.report(tutorial)->playerData.coins, 1100);
    auto again = server.report(tutorial);
    EXPECT_EQ(again->status, 0);
    EXPECT_EQ(again->playerData.coins, 1100);
    // A second account is needed because the first has had its tutorial pay. The 99999 coins
    // claimed here still pay just 100.
    Player q = newPlayer(server, "dev-t2");
    EXPECT_EQ(
        server.report(std::to_string(q.id) + "::0::99999::0::0::0::0::0::0::0::0::0::0")->playerData.coins,
        1100);
}

TEST(Rounds, OneCollectionPiecePerOpenRound)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-p");
    // Hotels count from 0 in this request but from 1 in a purchase, so piece(0, 5) belongs to a
    // round bought in hotel 1.
    auto piece = [&](int hotel, int number) {
        return server.call("/user_new/setCollectionInfo", "collectionInfo",
            std::to_string(p.id) + "::" + std::to_string(hotel) + "::" + std::to_string(number));
    };
    EXPECT_NE(piece(0, 5)->status, 0); // no round
    int round = server.buyRound(p.id, 1, 1)->config.round;
    EXPECT_NE(piece(1, 5)->status, 0); // not this round's hotel
    auto won = piece(0, 5);
    ASSERT_EQ(won->status, 0) << won->message;
    ASSERT_EQ(won->collectionList.size(), 10u);
    EXPECT_TRUE(won->collectionList[0][5]);
    EXPECT_NE(piece(0, 6)->status, 0); // one per round
    EXPECT_NE(piece(0, 16)->status, 0); // no such piece
    server.report(reportFields(p.id, 1, 1, 0, 0, {}, -1, round));
    EXPECT_NE(piece(0, 6)->status, 0); // the round is over
}

TEST(Rounds, ConcurrentPlayersCommittedTogetherKeepTheirOwnOutcomes)
{
    ServerHarness server([](ServerConfig& c) { c.threads = 8; });
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i) {
        ids.push_back(server.login("dev-" + std::to_string(i))->playerData.userId);
    }
    std::vector<std::thread> players;
    for (int id : ids) {
        players.emplace_back([&server, id] {
            TestClient client(server.clientPort(), server.caFile());
            for (int n = 0; n < 15; ++n) {
                auto round = parseReply(
                    client.get("/user_new/getGameInfo", "playInfo", std::to_string(id) + "::1::1::1.3.3"));
                // A refused request between the good ones: 40 cards is not a purchase.
                parseReply(
                    client.get("/user_new/getGameInfo", "playInfo", std::to_string(id) + "::40::1::1.3.3"));
                // This names the round of the good purchase, so it pays only if the refused one in
                // between left that round open.
                parseReply(client.get("/user_new/finishGame", "finishInfo",
                    reportFields(id, 1, 10, 1, 0, {}, -1, round->config.round)));
            }
        });
    }
    for (std::thread& t : players) {
        t.join();
    }
    // Each of the 15 rounds wins 10 coins and one chip and costs one chip: 1150 coins and an
    // unchanged 20 chips. Another player's outcome mixed in, or a lost commit, would shift these
    // sums.
    for (int id : ids) {
        std::string user = std::to_string(id);
        EXPECT_EQ(server.scalar("SELECT coins FROM accounts WHERE id = " + user), 1000 + 15 * 10) << id;
        EXPECT_EQ(server.scalar("SELECT chips FROM accounts WHERE id = " + user), 20) << id;
        EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM reports WHERE user_id = " + user), 15) << id;
    }
}

TEST(Rounds, CompleteCollectionAddsTwoChipsToTheDailyBonus)
{
    ServerHarness server;
    Player p = newPlayer(server, "dev-b");
    const std::string user = std::to_string(p.id);
    // One piece per round means sixteen rounds for the sixteen pieces. Their prices of 1 chip each
    // fit within the starting 20.
    for (int piece = 0; piece < 16; ++piece) {
        int round = server.buyRound(p.id, 1, 1)->config.round;
        auto won = server.call(
            "/user_new/setCollectionInfo", "collectionInfo", user + "::0::" + std::to_string(piece));
        ASSERT_EQ(won->status, 0) << won->message;
        server.report(reportFields(p.id, 0, 0, 0, 0, {}, -1, round));
    }
    // Read just before the bonus, so the sum below measures the bonus alone, whatever the rounds
    // cost.
    std::int64_t chips = server.scalar("SELECT chips FROM accounts WHERE id = " + user);
    auto bonus = server.call("/user_new/resetBonusTime", "resetInfo", user);
    ASSERT_EQ(bonus->status, 0) << bonus->message;
    EXPECT_EQ(bonus->playerData.chips, chips + 20 + 2); // level part for level 1, one complete collection
}
