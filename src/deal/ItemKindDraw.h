#pragma once

#include "deal/ItemType.h"
#include "deal/RandomSource.h"

#include <array>
#include <vector>

/// The weighted draw of a power-item kind from the server's six weights, in the order coins, Bingo
/// Chips, single cell, double cell, instant bingo, treasure chest.
class ItemKindDraw {
public:
    /// The kinds in weight order.
    static constexpr std::array<ItemType, 6> kKinds { ItemType::Coins, ItemType::Chips, ItemType::SingleCell,
        ItemType::DoubleCell, ItemType::InstantBingo, ItemType::Chest };

    /// One draw: r = R mod (sum of weights), the first kind whose running sum exceeds r. Negative
    /// weights count as 0; missing weights (fewer than six) as 0. `None` when the weights sum to 0.
    static ItemType draw(const std::vector<int>& weights, const UniformRandom32& random);

    /// Draws until the player owns the kind drawn (`owned` in kind order). `None` when no owned kind
    /// has a positive weight, where drawing again would never end.
    static ItemType drawOwned(
        const std::vector<int>& weights, const std::array<int, 6>& owned, const UniformRandom32& random);

    ItemKindDraw() = delete;
};
