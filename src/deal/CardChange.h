#pragma once

#include "deal/CardGrid.h"
#include "deal/RandomSource.h"

/// The change-card action: the player buys fresh numbers and bonus items for a card in play.
class CardChange {
public:
    /// Bingo Chips a change costs in a hotel: 2 × hotel + 2.
    static int price(int hotel);

    /// Whether a player holding `chips` may change a card in the hotel (exactly the price is enough).
    static bool canAfford(int chips, int hotel);

    /// The card after a change. New numbers and a new bonus-item list are drawn as for a new card;
    /// then for every cell but the centre, in index order: the new number; the next bonus item on a
    /// 13 % roll while any is left (only an undaubed cell takes it, another keeps its old item);
    /// then the cell is confirmed at once, without item, when its new number has been called, and
    /// undaubed otherwise. The free centre is left as it is.
    static CardCells change(const CardCells& current, const NumberCalled& isCalled,
        const UniformRandom32& random, const EntropySource& entropy);

    CardChange() = delete;
};
