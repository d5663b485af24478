#pragma once

#include <functional>

/// The round's seam to the reward tallies: adds a signed amount to the tally of a kind. The round
/// scene hands in a function that forwards to the player profile; tests record the calls.
using RewardBooking = std::function<void(int kind, int delta)>;

/// The tally kinds the round books, numbered as the tallies are sent with the round report.
struct TallyKind {
    static constexpr int XP = 1;
    static constexpr int COIN = 2;
    static constexpr int CHIP = 3;
    static constexpr int KEYS = 4;
    static constexpr int CHEST = 5;
    static constexpr int ITEM_COIN = 6;
    static constexpr int ITEM_CHIP = 7;
    static constexpr int ITEM_SINGLE = 8;
    static constexpr int ITEM_DOUBLE = 9;
    static constexpr int ITEM_INSTANT = 10;
    static constexpr int ITEM_CHEST = 11;
    static constexpr int CHIP_CHANGED = 12;
    static constexpr int COST = 13;
};
