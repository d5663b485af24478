#pragma once

/// The four tabs of the shop, by the value callers open it with.
enum class ShopTab {
    None = 0, // the value before the first tab is shown; shows no content
    PowerItems = 1, // power-item packs (coins) and the current item inventory
    Coins = 2, // coin packs (store)
    BingoChips = 3, // Bingo Chip packs (store)
    Keys = 4, // key packs (coins) and the current key count
};
