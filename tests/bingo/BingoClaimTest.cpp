/*
 * Checks the rules that decide whether a card wins. Pattern counting is tested on bare sets of
 * cell indices, with a second set for the cells that carry an instant bingo. Claims are tested on
 * whole cards, where each cell's status is weighed against a predicate telling which numbers were
 * called. The last test covers the rule for confirming a single daub.
 */
#include "deal/BingoClaim.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

namespace {

using CellSet = BingoClaim::CellSet;

// An index is 5 * column + row, so 0 to 4 run down column 0, a row steps by five, and 12 is the
// centre.
CellSet cells(std::initializer_list<int> indices)
{
    CellSet set;
    for (int k : indices) {
        set.set(static_cast<std::size_t>(k));
    }
    return set;
}

TEST(BingoClaim, EveryWayToWinAndItsNearMisses)
{
    // The centre gets no credit by itself here: lines through it, and the four corners too, count
    // only when 12 is in the set. Patterns add up, so both diagonals give 3 (two lines plus the
    // corners they contain) and a whole card 13 (5 rows, 5 columns, 2 diagonals, corners).
    const struct {
        const char* name;
        CellSet marked;
        int patterns;
    } cases[] = {
        { "nothing", {}, 0 },
        { "centre only", cells({ 12 }), 0 },
        { "row 0", cells({ 0, 5, 10, 15, 20 }), 1 },
        { "row 1", cells({ 1, 6, 11, 16, 21 }), 1 },
        { "row 2", cells({ 2, 7, 12, 17, 22 }), 1 },
        { "row 3", cells({ 3, 8, 13, 18, 23 }), 1 },
        { "row 4", cells({ 4, 9, 14, 19, 24 }), 1 },
        { "column 0", cells({ 0, 1, 2, 3, 4 }), 1 },
        { "column 1", cells({ 5, 6, 7, 8, 9 }), 1 },
        { "column 2", cells({ 10, 11, 12, 13, 14 }), 1 },
        { "column 3", cells({ 15, 16, 17, 18, 19 }), 1 },
        { "column 4", cells({ 20, 21, 22, 23, 24 }), 1 },
        { "diagonal", cells({ 0, 6, 12, 18, 24 }), 1 },
        { "other diagonal", cells({ 4, 8, 12, 16, 20 }), 1 },
        { "four corners", cells({ 0, 4, 20, 24, 12 }), 1 },
        { "row 0 short of its last cell", cells({ 0, 5, 10, 15 }), 0 },
        { "column 4 short of its first cell", cells({ 21, 22, 23, 24, 12 }), 0 },
        { "diagonal without the centre", cells({ 0, 6, 18, 24 }), 0 },
        { "three corners and the centre", cells({ 0, 4, 20, 12 }), 0 },
        { "corners without the centre", cells({ 0, 4, 20, 24 }), 0 },
        { "a bent line", cells({ 0, 5, 11, 15, 20 }), 0 },
        { "row 0 and column 0 share a corner", cells({ 0, 1, 2, 3, 4, 5, 10, 15, 20 }), 2 },
        { "both diagonals", cells({ 0, 6, 12, 18, 24, 4, 8, 16, 20 }), 3 },
        { "whole card", CellSet().set(), 13 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BingoClaim::countPatterns(c.marked, {}), c.patterns) << c.name;
    }
}

// The marked cells never complete a pattern, so the whole count comes from the second set.
TEST(BingoClaim, InstantBingoCountsOncePerMarkedCell)
{
    EXPECT_EQ(BingoClaim::countPatterns(cells({ 7, 12 }), cells({ 7 })), 1);
    EXPECT_EQ(BingoClaim::countPatterns(cells({ 7, 9, 12 }), cells({ 7, 9 })), 2);
    // An instant bingo on a cell not marked yet wins nothing.
    EXPECT_EQ(BingoClaim::countPatterns(cells({ 12 }), cells({ 7 })), 0);
}

// A fresh card with numbers 1..25 in index order (only for the claim rules) and a free centre.
CardCells plainCard()
{
    CardCells card {};
    for (int k = 0; k < kCardCells; ++k) {
        card[k].number = k + 1;
    }
    // Replaces the 13 that the loop has just put in the centre.
    card[kCentreCell] = { 0, CellStatusType::Free, ItemType::None };
    return card;
}

// Changes the status only; numbers and items stay as they were.
void mark(CardCells& card, std::initializer_list<int> indices, CellStatusType status)
{
    for (int k : indices) {
        card[k].status = status;
    }
}

TEST(BingoClaim, ClaimsJudgeDaubsAgainstTheCalledNumbers)
{
    // Cell k holds k + 1, so these numbers cover the corners (1, 5, 21, 25), the rest of column 0
    // (2, 3, 4) and cell 5 (6).
    const std::set<int> called { 1, 5, 6, 21, 25, 2, 3, 4 };
    const NumberCalled isCalled = [&](int n) {
        return called.count(n) > 0;
    };

    CardCells corners = plainCard();
    mark(corners, { 0, 4, 20, 24 }, CellStatusType::Confirmed);
    EXPECT_EQ(BingoClaim::check(corners, isCalled), ClaimResult::Bingo);

    // Daubed before its call, now called: counts as marked and does not spoil the claim.
    CardCells lateDaubs = plainCard();
    mark(lateDaubs, { 0, 1, 2 }, CellStatusType::Confirmed);
    mark(lateDaubs, { 3, 4 }, CellStatusType::Daubed);
    EXPECT_EQ(BingoClaim::check(lateDaubs, isCalled), ClaimResult::Bingo);

    // A wrong daub anywhere spoils a complete pattern.
    CardCells wrong = corners;
    // Cell 17 holds 18, which was not called; the four corners remain complete.
    wrong[17].status = CellStatusType::Daubed;
    EXPECT_EQ(BingoClaim::check(wrong, isCalled), ClaimResult::WrongDaub);

    // Cells freed by a power item hold numbers nobody called; they are marked, not daubed.
    CardCells freed = plainCard();
    // With the free centre these cells fill column 2, though 11, 12, 14 and 15 are not among the
    // called numbers.
    mark(freed, { 10, 11, 13, 14 }, CellStatusType::Free);
    EXPECT_EQ(BingoClaim::check(freed, isCalled), ClaimResult::Bingo);

    // Numbers 1, 2 and 6 were all called, so the claim fails for want of a pattern and not for a
    // wrong daub.
    CardCells nothing = plainCard();
    mark(nothing, { 0, 1, 5 }, CellStatusType::Confirmed);
    EXPECT_EQ(BingoClaim::check(nothing, isCalled), ClaimResult::NothingComplete);

    // Only cell 16 and the centre are marked, so the instant bingo alone wins.
    CardCells instant = plainCard();
    instant[16].status = CellStatusType::Free;
    instant[16].item = ItemType::InstantBingo;
    EXPECT_EQ(BingoClaim::check(instant, isCalled), ClaimResult::Bingo);
}

// Both conditions are needed: the status must be Daubed and the number called. A cell already
// confirmed is not confirmed again.
TEST(BingoClaim, OnlyADaubOfACalledNumberIsConfirmed)
{
    const NumberCalled isCalled = [](int n) {
        return n == 7;
    };
    EXPECT_TRUE(BingoClaim::confirmsDaub({ 7, CellStatusType::Daubed, ItemType::None }, isCalled));
    EXPECT_FALSE(BingoClaim::confirmsDaub({ 8, CellStatusType::Daubed, ItemType::None }, isCalled));
    EXPECT_FALSE(BingoClaim::confirmsDaub({ 7, CellStatusType::Undaubed, ItemType::None }, isCalled));
    EXPECT_FALSE(BingoClaim::confirmsDaub({ 7, CellStatusType::Confirmed, ItemType::None }, isCalled));
}

} // namespace
