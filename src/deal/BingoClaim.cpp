/*
 * Judges cards by comparing bit sets: a card becomes one set of marked cells and one of cells
 * holding an instant bingo, and each winning pattern is a fixed set tested against the marks. A
 * claim is first searched for uncalled daubs and only then counted, with the same count that
 * serves a plain card.
 */
#include "deal/BingoClaim.h"

#include <array>
#include <initializer_list>

namespace {

using CellSet = BingoClaim::CellSet;

CellSet cellsOf(std::initializer_list<int> indices)
{
    CellSet set;
    for (int k : indices) {
        set.set(static_cast<std::size_t>(k));
    }
    return set;
}

CellSet rowCells(int r)
{
    return cellsOf({ cellIndex(0, r), cellIndex(1, r), cellIndex(2, r), cellIndex(3, r), cellIndex(4, r) });
}

CellSet columnCells(int c)
{
    return cellsOf({ cellIndex(c, 0), cellIndex(c, 1), cellIndex(c, 2), cellIndex(c, 3), cellIndex(c, 4) });
}

// The thirteen ways to win, in counting order.
std::array<CellSet, 13> buildPatterns()
{
    std::array<CellSet, 13> patterns {};
    std::size_t next = 0;
    for (int r = 0; r < kCardSide; ++r) {
        // Rows and columns alternate: entry 0 is row 0, entry 1 is column 0, up to entry 9 for
        // column 4.
        patterns[next++] = rowCells(r);
        patterns[next++] = columnCells(r);
    }
    // Steps of 6 and of 4 cross the five by five grid diagonally, and both lines meet in cell 12.
    patterns[next++] = cellsOf({ 0, 6, 12, 18, 24 });
    patterns[next++] = cellsOf({ 4, 8, 12, 16, 20 });
    patterns[next++] = cellsOf({ 0, 4, 20, 24, kCentreCell });
    return patterns;
}

} // namespace

const std::array<CellSet, 13>& BingoClaim::patterns()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::array<CellSet, 13> patterns = buildPatterns();
    return patterns;
}

int BingoClaim::countPatterns(const CellSet& marked, const CellSet& instantBingos)
{
    const std::array<CellSet, 13>& patterns = BingoClaim::patterns();
    int count = 0;
    for (const CellSet& pattern : patterns) {
        // Extra marks do no harm, and one cell may complete several patterns at once.
        if ((pattern & marked) == pattern) {
            ++count;
        }
    }
    // An unmarked instant bingo adds nothing; one full row plus two marked ones gives 3.
    return count + static_cast<int>((instantBingos & marked).count());
}

int BingoClaim::countPatterns(const CardCells& cells)
{
    CellSet marked;
    CellSet instantBingos;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        marked[k] = isMarked(cells[k].status);
        instantBingos[k] = cells[k].item == ItemType::InstantBingo;
    }
    return countPatterns(marked, instantBingos);
}

ClaimResult BingoClaim::check(const CardCells& cells, const NumberCalled& isCalled)
{
    for (const CellState& cell : cells) {
        // A free cell needs no call, so it is not tested.
        const bool daubed = cell.status == CellStatusType::Daubed || cell.status == CellStatusType::Confirmed;
        if (daubed && !isCalled(cell.number)) {
            return ClaimResult::WrongDaub;
        }
    }
    return countPatterns(cells) > 0 ? ClaimResult::Bingo : ClaimResult::NothingComplete;
}

bool BingoClaim::confirmsDaub(const CellState& cell, const NumberCalled& isCalled)
{
    return cell.status == CellStatusType::Daubed && isCalled(cell.number);
}
