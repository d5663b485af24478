#pragma once

#include "deal/CardGrid.h"
#include "deal/ItemType.h"
#include "deal/RandomSource.h"

#include <vector>

/// Where a power item lands on one card. The widget replays the steps in order (freeing a cell
/// hands its item over, so a freed instant bingo wins at once).
class PowerItemPlacement {
public:
    /// What happens to one cell.
    enum class Action {
        /// The undaubed cell turns `Free` (its number stays, hidden); `previousItem` is handed over.
        FreeCell,
        /// The power item is put on an empty undaubed cell.
        PlaceItem,
        /// The power item replaces the bonus item `previousItem` lying on an undaubed cell.
        ReplaceItem,
    };

    /// One change to one cell.
    struct Step {
        int index = 0;
        Action action = Action::PlaceItem;
        ItemType previousItem = ItemType::None;

        friend bool operator==(const Step&, const Step&) = default;
    };

    /// The steps for a power item reaching a card, over the cells in one fresh shuffle of 0 to 24:
    /// `SingleCell` frees one undaubed cell and `DoubleCell` two; any other kind goes on one empty
    /// undaubed cell, or failing that replaces a key, experience, chest, coins or chips item.
    /// A card with no undaubed cell gets nothing.
    static std::vector<Step> plan(const CardCells& cells, ItemType kind, const EntropySource& entropy);

    /// The cells after the steps have been applied.
    static CardCells apply(CardCells cells, ItemType kind, const std::vector<Step>& steps);

    PowerItemPlacement() = delete;
};
