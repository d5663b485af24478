/*
 * Builds and plays an opponent's card: create() lays out the dealt numbers, daub() and placeItem()
 * change cells, and getBingoCount() leaves the pattern test to BingoClaim. Both changing methods
 * set the flag that takeChanged() clears, so new code that alters cells must set it too.
 */
#include "deal/AutoCard.h"

#include "deal/BingoClaim.h"
#include "deal/CardDealer.h"
#include "deal/ChanceRolls.h"

#include <array>
#include <vector>

AutoCard AutoCard::create(const UniformRandom32& random, const EntropySource& entropy)
{
    const CardNumbers numbers = CardDealer::makeNumbers(random, entropy);
    CardCells cells {};
    for (int c = 0; c < kCardSide; ++c) {
        for (int r = 0; r < kCardSide; ++r) {
            cells[cellIndex(c, r)].number = numbers[c][r];
        }
    }
    // The centre keeps its dealt number, which is why daub() skips it by index.
    cells[kCentreCell].status = CellStatusType::Free;
    return AutoCard(cells);
}

AutoCard::AutoCard(const CardCells& cells)
    : cells_(cells)
{
}

bool AutoCard::daub(int number)
{
    bool hit = false;
    for (int c = 0; c < kCardSide; ++c) {
        for (int r = 0; r < kCardSide; ++r) {
            const int k = cellIndex(c, r);
            if (k != kCentreCell && cells_[k].number == number) {
                cells_[k].status = CellStatusType::Daubed;
                hit = true;
                changed_ = true;
                // Ends only this column's search. A cell daubed earlier still matches, so
                // repeating a number is a hit again.
                break;
            }
        }
    }
    return hit;
}

int AutoCard::getBingoCount() const
{
    return BingoClaim::countPatterns(cells_);
}

bool AutoCard::placeItem(ItemType kind, const UniformRandom32& random)
{
    std::array<int, kCardCells> open {};
    int openCount = 0;
    for (int k = 0; k < kCardCells; ++k) {
        // Candidates are packed at the front: if only cells 3 and 7 are open, the list starts 3, 7
        // and the count is 2.
        if (!isMarked(cells_[k].status) && cells_[k].item == ItemType::None) {
            open[openCount++] = k;
        }
    }
    if (openCount == 0) {
        return false;
    }
    // One draw among the open cells: redrawing random cells until an open one turns up is the same
    // choice, but never ends when the random source keeps landing on taken cells.
    CellState& cell = cells_[open[drawUniform(openCount, random)]];
    // These kinds mark the cell whatever its number, so placing one can complete a pattern.
    if (kind == ItemType::SingleCell || kind == ItemType::DoubleCell) {
        cell.status = CellStatusType::Daubed;
    }
    cell.item = kind;
    changed_ = true;
    return true;
}
