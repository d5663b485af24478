#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The thirteen fields of "/user_new/finishGame", in the order the game sends them.
struct RoundReport {
    std::int32_t userId = 0;
    std::int32_t xp = 0;
    std::int32_t coins = 0;
    std::int32_t chips = 0; // chips won plus the (negative) chips spent on card changes
    std::int32_t keys = 0; // keys found minus keys spent on chests
    std::array<std::int32_t, 6> items {}; // power items used, zero or negative
    std::int32_t cost = 0; // the game's own (negative) idea of the price
    std::int32_t roundId = 0;

    /// Reads the fields; nothing when one of them is not a plain integer.
    static std::optional<RoundReport> fromFields(const std::vector<std::string>& fields);
};
