// The limits of a dealt round, replayed from its seed: the calls its time and its opponents allow,
// and what the best play of those calls and cards could pay.
#include "server/game/RoundReplay.h"

#include "deal/RoundDeal.h"
#include "deal/RoundStreams.h"

#include <gtest/gtest.h>

namespace {

Round roundOf(int cards, int hotel = 1)
{
    Round r;
    r.cards = cards;
    r.hotel = hotel;
    r.price = cards * hotel;
    return r;
}

const HotelSettings& firstHotel()
{
    static const ServerConfig config = ServerConfig::defaults();
    return config.hotels[0];
}

constexpr std::uint64_t kSeeds[] = { 1, 77, 123456789, (1ULL << 53) - 1 };

// Right after the purchase not one number has been called: no daub, no bingo, no power item, only
// the one chest the rewards always offer.
TEST(RoundReplay, RightAfterThePurchaseNothingButOneChest)
{
    for (int cards = 1; cards <= 4; ++cards) {
        for (std::uint64_t seed : kSeeds) {
            for (std::int64_t waited : { 0, 5 }) {
                const RoundReplay::Limits limits
                    = RoundReplay::of(roundOf(cards), seed, firstHotel(), { 100, { 5, 5, 5, 5, 5, 5 } }, waited);
                EXPECT_EQ(limits.calls, 0) << cards << " cards, seed " << seed;
                EXPECT_EQ(limits.ceiling.powerUses, 0);
                EXPECT_LE(limits.ceiling.coins, firstHotel().coinMax);
                EXPECT_LE(limits.ceiling.xp, firstHotel().xpMax * 2);
            }
        }
    }
}

// The first number falls 3.3 s into the round, after the seed's countdown, then one every 5 s; the
// server's clock counts whole seconds, so it allows the second it may have lost.
TEST(RoundReplay, CallsFollowTheCountdownAndTheCallInterval)
{
    HotelSettings endless = firstHotel();
    endless.percent = 0; // the opponents never end the round
    for (std::uint64_t seed : kSeeds) {
        const int countdown = RoundDeal::countdown(RoundStreams::seeded(seed));
        const auto callsAfter = [&](std::int64_t waited) {
            return RoundReplay::of(roundOf(1), seed, endless, {}, waited).calls;
        };
        EXPECT_EQ(callsAfter(countdown + 2), 0) << seed; // 3 s into the round at most
        EXPECT_EQ(callsAfter(countdown + 3), 1) << seed;
        EXPECT_EQ(callsAfter(countdown + 7), 1) << seed;
        EXPECT_EQ(callsAfter(countdown + 8), 2) << seed;
        EXPECT_EQ(callsAfter(countdown + 3 + 5 * 74), 75) << seed;
        EXPECT_EQ(RoundReplay::of(roundOf(1), seed, endless, {}, std::nullopt).calls, 75);
    }
}

// The opponents end the round once their bingos use up those it offers: the more bingos it offers,
// the later; without bingos to win it runs through all 75 numbers.
TEST(RoundReplay, TheOpponentsEndTheRound)
{
    const auto endOf = [](int players, int percent) {
        HotelSettings hotel = firstHotel();
        hotel.playerCount = players;
        hotel.percent = percent;
        return RoundReplay::of(roundOf(1), 4242, hotel, {}, std::nullopt).callsByEnd;
    };
    EXPECT_EQ(endOf(0, 10), 75);
    EXPECT_EQ(endOf(30, 0), 75);
    EXPECT_LT(endOf(30, 10), 75);
    EXPECT_GE(endOf(30, 50), endOf(30, 10));
    EXPECT_GE(endOf(30, 100), endOf(30, 50));
    EXPECT_GE(endOf(30, 10), 5); // a pattern takes at least four calls, and its report a call more
}

// More time never lowers a limit, and each limit stays within the seedless ceiling of the same
// round, with or without chips for changes and power items.
TEST(RoundReplay, LimitsGrowWithTimeAndStayWithinTheSeedlessCeiling)
{
    for (int cards = 1; cards <= 4; ++cards) {
        for (std::uint64_t seed : kSeeds) {
            const RoundCeiling seedless = RoundCeiling::of(roundOf(cards), firstHotel(), 200);
            for (const RoundReplay::Player& player :
                { RoundReplay::Player { 0, {} }, RoundReplay::Player { 200, { 3, 3, 3, 3, 3, 3 } } }) {
                RoundCeiling before;
                for (std::int64_t waited : { 0, 30, 60, 120, 400 }) {
                    const RoundCeiling c = RoundReplay::of(roundOf(cards), seed, firstHotel(), player, waited).ceiling;
                    EXPECT_LE(c.coins, seedless.coins);
                    EXPECT_LE(c.xp, seedless.xp);
                    EXPECT_LE(c.chips, seedless.chips);
                    EXPECT_LE(c.keys, seedless.keys);
                    EXPECT_GE(c.xp, before.xp) << cards << " cards, seed " << seed << ", " << waited << " s";
                    EXPECT_GE(c.coins, before.coins);
                    EXPECT_GE(c.chips, before.chips);
                    before = c;
                }
            }
        }
    }
}

} // namespace
