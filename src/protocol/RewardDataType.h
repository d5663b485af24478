#pragma once

// The thirteen reward tallies of a round, in the order the round report sends them.
enum class RewardDataType {
    XP = 1, // experience won
    COIN, // coins won
    CHIP, // Bingo Chips won
    KEYS, // keys won
    CHEST, // treasure chests won
    ITEM_COIN, // coin power items used
    ITEM_CHIP, // Bingo Chip power items used
    ITEM_SINGLE, // single-cell power items used
    ITEM_DOUBLE, // double-cell power items used
    ITEM_INSTANT, // instant-bingo power items used
    ITEM_CHEST, // treasure-chest power items used
    CHIP_CHANGED, // Bingo Chips spent on card changes (negative)
    COST, // Bingo Chips paid for the round's cards (negative)
};
