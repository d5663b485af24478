#pragma once

#include <array>
#include <cstdint>
#include <string>

/// One player account as stored: identity and every balance the server owns.
struct Account {
    std::int64_t id = 0;
    std::string userCode;
    std::string facebookId;
    std::string facebookName;
    std::string facebookPic;
    std::string authType; // "FB" for Facebook, "G" for a guest
    int level = 1;
    std::int64_t exp = 0;
    std::int64_t coins = 0;
    std::int64_t chips = 0;
    std::int64_t keys = 0;
    /// Power items in the game's order: coins, chips, single, double, instant, chest.
    std::array<std::int64_t, 6> items {};
    std::int64_t bonusAt = 0; // the time from which the daily bonus may be claimed
    bool tutorialPaid = false;
};
