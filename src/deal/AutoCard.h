#pragma once

#include "deal/CardGrid.h"
#include "deal/ItemType.h"
#include "deal/RandomSource.h"

/// One card of a simulated opponent, without display. Its cells use the player's layout; a cell
/// the opponent has marked is `Daubed` (the centre is `Free`), and `item` is the power item the
/// opponent put on it.
class AutoCard {
public:
    /// A new card: numbers drawn as for the player's cards, nothing marked but the centre.
    static AutoCard create(const UniformRandom32& random, const EntropySource& entropy);

    /// A card with the given cells (for tests and replays).
    explicit AutoCard(const CardCells& cells);

    /// Marks, in every column, the first cell but the centre holding the number; true on a hit.
    bool daub(int number);

    /// Complete patterns among the marked cells, instant bingos included; only "at least 1" matters.
    int getBingoCount() const;

    /// Puts a power item on one random cell that is neither marked nor carrying an item (a freeing
    /// kind also marks it); false, and nothing changes, when no such cell is left.
    bool placeItem(ItemType kind, const UniformRandom32& random);

    /// The cells in index order.
    const CardCells& cells() const { return cells_; }

    /// Whether a cell changed (a hit, an item) since the last call: only then can a pattern have
    /// been completed, so the opponents' tick looks for bingos on changed cards alone. True at first.
    bool takeChanged()
    {
        const bool was = changed_;
        changed_ = false;
        return was;
    }

    /// Whether the card has made its bingo (it makes at most one).
    bool hasBingo = false;

private:
    CardCells cells_;
    bool changed_ = true;
};
