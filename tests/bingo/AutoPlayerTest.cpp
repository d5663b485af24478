#include "FakeSources.h"
#include "bingo/rules/AutoPlayerRules.h"
#include "deal/NumberCaller.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

namespace {

bool freedByItem(const CellState& cell)
{
    return cell.item == ItemType::SingleCell || cell.item == ItemType::DoubleCell;
}

int countItems(const AutoCard& card, ItemType kind)
{
    int count = 0;
    for (const CellState& cell : card.cells()) {
        count += cell.item == kind ? 1 : 0;
    }
    return count;
}

// A card numbered 1 to 25 in index order (column c holds 5c + 1 to 5c + 5), centre free.
CardCells plainCells()
{
    CardCells cells {};
    for (int k = 0; k < kCardCells; ++k) {
        cells[k].number = k + 1;
    }
    cells[kCentreCell].status = CellStatusType::Free;
    return cells;
}

TEST(AutoPlayerRules, CreationDrawsCardsAndBudgetPerOpponent)
{
    const struct {
        std::uint32_t cardRoll;
        std::uint32_t budgetRoll;
        int cards;
        int budget;
    } cases[] = {
        { 0, 0, 1, 0 },
        { 3, 4, 4, 16 },
        { 5, 13, 2, 6 },
        { 4294967295u, 9, 4, 16 },
    };
    for (const auto& c : cases) {
        ScriptedSource random { { c.cardRoll, c.budgetRoll, 0 } };
        MixedSource entropy { 1 };
        const AutoPlayerRules rules(1, { 1, 1, 1, 1, 1, 1 }, random.source(), entropy.source());
        ASSERT_EQ(rules.opponentCount(), 1);
        const AutoPlayer& player = rules.opponents()[0];
        EXPECT_EQ(player.cardCount, c.cards) << "R " << c.cardRoll;
        EXPECT_EQ(static_cast<int>(player.autoCards.size()), c.cards);
        EXPECT_EQ(player.itemBudget, c.budget) << "R′ " << c.budgetRoll;
        EXPECT_EQ(rules.totalCards(), c.cards);
        for (const AutoCard& card : player.autoCards) {
            EXPECT_EQ(card.cells()[kCentreCell].status, CellStatusType::Free);
            EXPECT_EQ(card.getBingoCount(), 0);
        }
    }
    ScriptedSource random { { 0 } };
    EXPECT_EQ(AutoPlayerRules(0, {}, random.source(), random.source()).totalCards(), 0);
    EXPECT_EQ(AutoPlayerRules(-3, {}, random.source(), random.source()).opponentCount(), 0);
    EXPECT_EQ(AutoPlayerRules(2'000'000'000, {}, random.source(), random.source()).opponentCount(),
        AutoPlayerRules::kMaxOpponents);
}

// Whole rounds over several seeds, with items in use: a marked cell always holds a called number
// (or was freed by an item), each card reports its bingo exactly once, and once every number has
// been called every opponent has finished.
TEST(AutoPlayerRules, OpponentsDaubOnlyCalledNumbersAndReportEachCardOnce)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        MixedSource random { seed };
        MixedSource entropy { seed * 977 };
        AutoPlayerRules rules(4, { 2, 2, 3, 3, 1, 2 }, random.source(), entropy.source());
        NumberCaller caller;
        std::set<std::pair<int, int>> reported;
        int freedCells = 0;
        std::int64_t wall = 1'700'000'000;
        for (int run = 0; run < 76; ++run) {
            if (const auto number = caller.callNext(random.source(), entropy.source())) {
                rules.setLastNumber(*number);
            }
            for (int tick = 0; tick < 10; ++tick, wall += 1) {
                for (const auto& report : rules.updateAuto(wall)) {
                    EXPECT_TRUE(reported.insert({ report.opponent, report.card }).second);
                    EXPECT_TRUE(rules.opponents()[report.opponent].autoCards[report.card].hasBingo);
                    EXPECT_GE(report.delay.count(), 0);
                    EXPECT_LE(report.delay.count(), 4990);
                    EXPECT_EQ(report.delay.count() % 10, 0);
                }
            }
            freedCells = 0;
            for (const AutoPlayer& player : rules.opponents()) {
                for (const AutoCard& card : player.autoCards) {
                    for (const CellState& cell : card.cells()) {
                        if (cell.status == CellStatusType::Daubed && freedByItem(cell)) {
                            ++freedCells;
                        } else if (cell.status == CellStatusType::Daubed) {
                            ASSERT_TRUE(caller.isNumberCalled(cell.number)) << "seed " << seed;
                        }
                    }
                }
            }
        }
        EXPECT_GT(freedCells, 0) << "seed " << seed << ": no item freed a cell, so the check saw none";
        EXPECT_EQ(static_cast<int>(reported.size()), rules.totalCards());
        for (const AutoPlayer& player : rules.opponents()) {
            EXPECT_TRUE(player.isFinished);
        }
    }
}

TEST(AutoCard, DaubMarksTheNumberButNeverTheCentre)
{
    CardCells cells = plainCells();
    cells[kCentreCell].number = 13; // a centre keeps no number in play, whatever it holds
    AutoCard card(cells);
    EXPECT_FALSE(card.daub(13));
    EXPECT_FALSE(card.daub(0));
    EXPECT_FALSE(card.daub(76));
    EXPECT_TRUE(card.daub(7));
    EXPECT_EQ(card.cells()[6].status, CellStatusType::Daubed);
    for (int n : { 1, 2, 3, 4 }) {
        EXPECT_EQ(card.getBingoCount(), 0);
        card.daub(n);
    }
    card.daub(5);
    EXPECT_EQ(card.getBingoCount(), 1); // column 0
}

TEST(AutoCard, ItemsGoOnOpenCellsOnlyAndAStuckRandomStillEnds)
{
    // Every cell but 24 is marked or carries an item, and no pattern is complete. The random source
    // always answers 0, on which drawing column and row until an open cell turned up (as the
    // opponents did) would have gone on for ever.
    CardCells cells = plainCells();
    for (int k = 0; k < 24; ++k) {
        if (k != kCentreCell) {
            cells[k].item = ItemType::Chest;
        }
    }
    cells[1] = { 2, CellStatusType::Daubed, ItemType::None };
    cells[3] = { 4, CellStatusType::Daubed, ItemType::None };
    ScriptedSource stuck { { 0 } };
    AutoCard freeing(cells);
    EXPECT_TRUE(freeing.placeItem(ItemType::DoubleCell, stuck.source()));
    EXPECT_EQ(freeing.cells()[24].status, CellStatusType::Daubed);
    EXPECT_EQ(freeing.cells()[24].item, ItemType::DoubleCell);
    // The second half of a double cell finds no open cell: nothing changes.
    const CardCells before = freeing.cells();
    EXPECT_FALSE(freeing.placeItem(ItemType::DoubleCell, stuck.source()));
    EXPECT_EQ(freeing.cells(), before);

    AutoCard placing(cells);
    EXPECT_TRUE(placing.placeItem(ItemType::InstantBingo, stuck.source()));
    EXPECT_EQ(placing.cells()[24].status, CellStatusType::Undaubed);
    EXPECT_EQ(placing.getBingoCount(), 0); // an instant bingo counts once its cell is daubed
    placing.daub(25);
    EXPECT_GE(placing.getBingoCount(), 1);
}

// Weights the server may send: too few, none, summing to 0, negative, huge. None divides by zero;
// a kind drawn is one of the six and lands on every card (twice for a double cell).
TEST(AutoPlayerRules, ItemDrawsWithBadWeightsNeverDivideByZero)
{
    const struct {
        std::vector<int> weights;
        ItemType kind;
    } cases[] = {
        { {}, ItemType::None },
        { { 0, 0, 0, 0, 0, 0 }, ItemType::None },
        { { -4, 0, 0, 0, 0, 0 }, ItemType::None },
        { { 5 }, ItemType::Coins },
        { { 0, 0, 0, 7 }, ItemType::DoubleCell },
        { { 0, -1, 0, 0, 0, 3, 9 }, ItemType::Chest },
        { { INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX }, ItemType::Coins },
    };
    for (const auto& c : cases) {
        ScriptedSource random { { 3, 0, 0 } }; // four cards, no budget; then R = 0 throughout
        MixedSource entropy { 11 };
        AutoPlayerRules rules(1, c.weights, random.source(), entropy.source());
        const bool used = rules.useItem(0);
        EXPECT_EQ(used, c.kind != ItemType::None);
        const int perCard = c.kind == ItemType::DoubleCell ? 2 : c.kind == ItemType::None ? 0 : 1;
        for (const AutoCard& card : rules.opponents()[0].autoCards) {
            EXPECT_EQ(kCardCells - countItems(card, ItemType::None), perCard);
            EXPECT_EQ(countItems(card, c.kind), c.kind == ItemType::None ? kCardCells : perCard);
        }
    }
}

// One opponent with one card, a budget of four items and only chests in the weights; the last
// number stays on its card, so every tick is a hit and every third tick an attempt. The first
// attempt uses an item, later ones only more than 18 s after the last item.
TEST(AutoPlayerRules, ItemsComeOnEveryThirdHitAndAtMostOncePer18Seconds)
{
    ScriptedSource random { { 0, 4, 0 } };
    MixedSource entropy { 5 };
    AutoPlayerRules rules(1, { 0, 0, 0, 0, 0, 1 }, random.source(), entropy.source());
    ASSERT_EQ(rules.opponents()[0].itemBudget, 4);
    rules.setLastNumber(rules.opponents()[0].autoCards[0].cells()[0].number);
    const struct {
        std::int64_t wall;
        int chests;
    } ticks[] = {
        { 0, 0 }, { 0, 0 }, { 0, 1 }, // a clock at second 0 still counts as an item used
        { 10, 1 }, { 10, 1 }, { 18, 1 }, // 18 s after the item: not yet
        { 19, 1 }, { 19, 1 }, { 19, 2 }, // 19 s: the second item
        { 30, 2 }, { 30, 2 }, { 37, 2 }, // 18 s after the second item: not yet
        { 38, 2 }, { 38, 2 }, { 38, 3 }, // 19 s: the third
    };
    for (const auto& t : ticks) {
        rules.updateAuto(t.wall);
        EXPECT_EQ(countItems(rules.opponents()[0].autoCards[0], ItemType::Chest), t.chests)
            << "at " << t.wall;
    }
    EXPECT_EQ(rules.opponents()[0].itemBudget, 1);

    // Without a budget the card only ever changes by daubing.
    ScriptedSource none { { 0, 0, 0 } };
    AutoPlayerRules idle(1, { 1, 1, 1, 1, 1, 1 }, none.source(), entropy.source());
    const int number = idle.opponents()[0].autoCards[0].cells()[0].number;
    idle.setLastNumber(number);
    for (std::int64_t wall = 0; wall < 100; wall += 7) {
        idle.updateAuto(wall);
    }
    for (const CellState& cell : idle.opponents()[0].autoCards[0].cells()) {
        EXPECT_EQ(cell.item, ItemType::None);
        const bool mayBeMarked = cell.number == number || cell.status == CellStatusType::Free;
        EXPECT_EQ(isMarked(cell.status), mayBeMarked) << "cell " << cell.number;
    }
}

} // namespace
