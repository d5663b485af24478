#pragma once

#include "deal/CardGrid.h"
#include "deal/ItemType.h"
#include "deal/RandomSource.h"

#include <vector>

/// Deals the contents of a new card: its numbers and the bonus items seeded on it. The card widget
/// and the opponents' cards call these; the random draws come in the order the card is built.
class CardDealer {
public:
    /// Chance in per cent that a new card carries a key.
    static constexpr int kKeyChance = 15;

    /// Chance in per cent that the next bonus item lands on a visited cell.
    static constexpr int kItemChance = 13;

    /// Five columns of five distinct numbers: per column, the 15 numbers in order are shuffled
    /// (R mod 10) + 2 times, each time with a fresh generator, and the first five are kept.
    static CardNumbers makeNumbers(const UniformRandom32& random, const EntropySource& entropy);

    /// The bonus items of a new card: a key on a 15 % roll, then always experience and a chest,
    /// shuffled once. Items are handed out from the back.
    static std::vector<ItemType> seedBonusItems(const UniformRandom32& random, const EntropySource& entropy);

    /// A whole new card: numbers, the free centre, then the bonus items dropped on cells in index
    /// order, the last item of the list on each 13 % roll while any is left.
    static CardCells dealCard(const UniformRandom32& random, const EntropySource& entropy);

    CardDealer() = delete;
};
