#pragma once

/// What lies on a card cell, or what the power gauge hands out and the opponents use.
enum class ItemType : int {
    None = 0,
    Key = 1,
    Xp = 2,
    Chest = 3,
    Coins = 4,
    Chips = 5,
    SingleCell = 6,
    DoubleCell = 7,
    InstantBingo = 8,
};
