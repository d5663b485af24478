#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// What a round paid and cost, as its row keeps it once it is closed: the gains the settlement
/// allowed, the price, and the fields it had to clamp.
struct RoundOutcome {
    std::int64_t xp = 0, coins = 0, chips = 0, keys = 0;
    std::array<std::int64_t, 6> items {};
    std::int64_t price = 0;
    std::vector<std::string> clamped;
};
