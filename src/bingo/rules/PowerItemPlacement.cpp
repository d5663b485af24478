/*
 * Splits a power item's effect on a card in two: plan picks the cells, and apply writes the
 * changes into its own copy of the cells. The plan shuffles the cell indexes once and walks that
 * order up to twice, the second time to push off a bonus item. Steps fit only the cells and kind
 * they were planned for.
 */
#include "bingo/rules/PowerItemPlacement.h"

#include "deal/Shuffle.h"

#include <numeric>

namespace {

bool frees(ItemType kind)
{
    return kind == ItemType::SingleCell || kind == ItemType::DoubleCell;
}

// Bonus items a power item may push off a cell (an instant bingo is never replaced).
bool replaceable(ItemType item)
{
    // The range relies on the enum's order: a kind declared between Key and Chips would become
    // replaceable too.
    return item >= ItemType::Key && item <= ItemType::Chips;
}

} // namespace

std::vector<PowerItemPlacement::Step> PowerItemPlacement::plan(
    const CardCells& cells, ItemType kind, const EntropySource& entropy)
{
    std::vector<int> order(kCardCells);
    std::iota(order.begin(), order.end(), 0);
    shuffleFresh(order, entropy);

    int left = kind == ItemType::DoubleCell ? 2 : 1;
    std::vector<Step> steps;
    for (int k : order) {
        if (left == 0) {
            break;
        }
        const CellState& cell = cells[k];
        if (cell.status != CellStatusType::Undaubed) {
            continue;
        }
        if (frees(kind)) {
            steps.push_back({ k, Action::FreeCell, cell.item });
            --left;
        } else if (cell.item == ItemType::None) {
            steps.push_back({ k, Action::PlaceItem, ItemType::None });
            --left;
        }
    }
    // Freeing kinds only stop short when no undaubed cell is left, so only placing kinds get here.
    for (int k : order) {
        // A double cell on a card with one undaubed cell arrives with one step made and left at 1,
        // and stops here.
        if (left == 0 || frees(kind)) {
            break;
        }
        const CellState& cell = cells[k];
        if (cell.status == CellStatusType::Undaubed && replaceable(cell.item)) {
            steps.push_back({ k, Action::ReplaceItem, cell.item });
            --left;
        }
    }
    return steps;
}

CardCells PowerItemPlacement::apply(CardCells cells, ItemType kind, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        CellState& cell = cells[step.index];
        if (step.action == Action::FreeCell) {
            cell.status = CellStatusType::Free;
            // From here on the step's previousItem is the only record of what lay on the cell.
            cell.item = ItemType::None;
        } else {
            cell.item = kind;
        }
    }
    return cells;
}
