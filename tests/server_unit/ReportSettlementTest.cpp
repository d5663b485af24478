#include "server/game/ReportSettlement.h"
#include "server/game/RoundCeiling.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    LevelTable levels { { 100, 300, 600, 1000 } };
    HotelSettings hotel;
    Round round;
    Account account;
    RoundReport report;

    Fixture()
    {
        hotel.xpMin = 1;
        hotel.xpMax = 2;
        hotel.coinMin = 50;
        hotel.coinMax = 50;
        hotel.chipMin = 1;
        hotel.chipMax = 1;
        hotel.keyMin = 1;
        hotel.keyMax = 2;
        hotel.capFactor = 40;
        round.cards = 2;
        round.hotel = 1;
        round.price = 2;
        account.level = 1;
        account.exp = 90;
        account.chips = 10;
        account.keys = 3;
        account.items = { 1, 1, 1, 1, 1, 1 };
        report.cost = -2;
    }
    ReportSettlement::Outcome settle() const
    {
        return ReportSettlement::settle(report, round, hotel, account, levels);
    }
};

} // namespace

TEST(ReportSettlement, PlausibleReportIsTakenAsItIsAndPriceComesFromTheRound)
{
    Fixture f;
    f.report.xp = 30;
    f.report.coins = 120;
    f.report.chips = 4;
    f.report.keys = -1;
    f.report.items = { 0, 0, -1, 0, 0, 0 };
    f.report.cost = -2;
    ReportSettlement::Outcome out = f.settle();
    EXPECT_TRUE(out.clamped.empty());
    ReportSettlement::apply(out, f.account, f.levels);
    EXPECT_EQ(f.account.exp, 120);
    EXPECT_EQ(f.account.level, 2); // 120 passes the first threshold of 100
    EXPECT_EQ(f.account.coins, 120);
    EXPECT_EQ(f.account.chips, 10 + 4 - 2);
    EXPECT_EQ(f.account.keys, 2);
    EXPECT_EQ(f.account.items[2], 0);
}

TEST(ReportSettlement, ForgedReportIsClampedToWhatTheRoundCouldPay)
{
    Fixture f;
    f.report.xp = 1000000;
    f.report.coins = -5;
    f.report.chips = -500; // more than the player has after the price
    f.report.keys = 999999;
    f.report.items = { 5, -9, 0, 0, 0, 0 }; // an item gained, more used than owned
    f.report.cost = 0; // claims the cards were free
    ReportSettlement::Outcome out = f.settle();
    const RoundCeiling ceiling = RoundCeiling::of(f.round, f.hotel, 10 - 2);
    EXPECT_EQ(out.xp, ceiling.xp);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.chips, -(10 - 2));
    EXPECT_EQ(out.keys, ceiling.keys);
    EXPECT_EQ(out.items[0], 0);
    EXPECT_EQ(out.items[1], -1);
    EXPECT_EQ(out.price, 2);
    EXPECT_EQ(out.clamped.size(), 7u); // price, xp, coins, chips, keys and two items
    ReportSettlement::apply(out, f.account, f.levels);
    EXPECT_EQ(f.account.chips, 0);
}

TEST(ReportSettlement, LevelUpBonusFitsUnderTheChipCap)
{
    Fixture f;
    f.round.cards = 1;
    const std::int64_t chipCap = RoundCeiling::of(f.round, f.hotel, f.account.chips - f.round.price).chips;
    f.report.xp = 8; // 90 + 8 stays in level 1
    f.report.chips = chipCap;
    EXPECT_TRUE(f.settle().clamped.empty());
    f.report.chips = chipCap + 4; // the bonus of a level not reached: too much
    EXPECT_EQ(f.settle().chips, chipCap);
    f.report.xp = 12; // level 2 reached: its bonus of 2 + 2 chips is allowed
    EXPECT_EQ(f.settle().chips, chipCap + 4);
}

// The best rounds the game allows, booked event by event as the round and the rewards popup book
// them: four cards in the first hotel and no chips left to change one, every cell daubed, the seeded
// experience items collected, a power item used after every third daub placing a chest on every
// card, every free cell a chest, four bingos and their bonus, and every chest opened drawing the one
// field the round is best for.
TEST(ReportSettlement, TheBestLegitimateRoundIsNeverClampedAndAnythingBeyondItIs)
{
    const HotelSettings hotel = ServerConfig::defaults().hotels[0]; // xp 1-2, coins 50, chips 1, keys 1-2
    Round round;
    round.hotel = 1;
    round.cards = 4;
    round.price = 4;
    Account account;
    account.chips = 4;
    account.keys = 500; // enough to open every chest
    account.items = { 40, 40, 40, 40, 40, 40 };
    const LevelTable levels { { 1000000000 } };

    const int cards = 4;
    const int daubs = cards * 24;
    const int powerUses = daubs / 3;
    const int xpItems = cards; // one on each card
    const int chests = daubs - xpItems; // every other daubed cell held a chest (4 seeded, 88 placed)
    ASSERT_LE(chests, cards + powerUses * cards);
    const int xpItem = hotel.xpMin + (hotel.xpMax - hotel.xpMin) / 2;
    const int bingos = cards;
    RoundReport base;
    base.cost = -4;
    base.items = { -powerUses, 0, 0, 0, 0, 0 };
    base.keys = -chests; // the keys that opened the chests
    const int daubXp = daubs * hotel.xpMin + xpItems * xpItem + bingos * hotel.xpMax;
    const int bingoCoins = bingos * hotel.coinMax + cards * hotel.coinMax; // and the four-bingo bonus
    const int bingoChips = bingos * hotel.chipMax;
    const struct {
        const char* field;
        std::int32_t RoundReport::*member;
        int chestAmount;
    } fields[] = {
        { "xp", &RoundReport::xp, hotel.xpMax },
        { "coins", &RoundReport::coins, hotel.coinMax },
        { "chips", &RoundReport::chips, hotel.chipMax },
        { "keys", &RoundReport::keys, hotel.keyMax },
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        RoundReport best = base;
        best.xp = daubXp;
        best.coins = bingoCoins;
        best.chips = bingoChips;
        best.*f.member += chests * f.chestAmount;
        EXPECT_TRUE(ReportSettlement::settle(best, round, hotel, account, levels).clamped.empty());
        RoundReport beyond = best;
        beyond.*f.member += 1;
        const auto out = ReportSettlement::settle(beyond, round, hotel, account, levels);
        ASSERT_EQ(out.clamped.size(), 1u);
        EXPECT_EQ(out.clamped[0].rfind(f.field, 0), 0u) << out.clamped[0];
    }
    RoundReport moreItems = base;
    moreItems.keys = 0;
    moreItems.items[0] -= 1; // one power item more than the round's daubs allow
    EXPECT_EQ(ReportSettlement::settle(moreItems, round, hotel, account, levels).items[0], -powerUses);
}

TEST(LevelTable, LevelsFollowTheThresholds)
{
    LevelTable levels({ 100, 300, 600 });
    struct Case {
        std::int64_t exp;
        int level;
        std::int64_t minExp, maxExp;
    };
    for (Case c : { Case { 0, 1, 0, 100 }, { 99, 1, 0, 100 }, { 100, 2, 100, 300 }, { 599, 3, 300, 600 },
             { 5000, 3, 300, 600 } }) {
        LevelTable::Level l = levels.levelFor(c.exp);
        EXPECT_EQ(l.level, c.level) << c.exp;
        EXPECT_EQ(l.minExp, c.minExp) << c.exp;
        EXPECT_EQ(l.maxExp, c.maxExp) << c.exp;
    }
}
