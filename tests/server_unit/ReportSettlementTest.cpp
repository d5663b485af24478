#include "server/ReportSettlement.h"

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
    EXPECT_EQ(out.xp, 2 * 40 * 4 * 2);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.chips, -(10 - 2));
    EXPECT_EQ(out.keys, 2 * 40 * 2);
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
    f.hotel.capFactor = 2; // caps: 16 experience, 2 chips
    f.report.xp = 8; // 90 + 8 stays in level 1
    f.report.chips = 2;
    EXPECT_TRUE(f.settle().clamped.empty());
    f.report.chips = 6; // the bonus of a level not reached: too much
    EXPECT_EQ(f.settle().chips, 2);
    f.report.xp = 12; // level 2 reached: its bonus of 2 + 2 chips is allowed
    EXPECT_EQ(f.settle().chips, 6);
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
