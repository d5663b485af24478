#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The server's tuning of the bingo rounds ("config_packet").
struct GameConfig {
    int playerCount = 0; // 1 or more marks the section as received
    int percent = 0;
    int itemCool = 0;
    int round = 0;
    int xpMin = 0;
    int xpMax = 0;
    int chipMin = 0;
    int chipMax = 0;
    int coinMin = 0;
    int coinMax = 0;
    int keyMin = 0;
    int keyMax = 0;
    // Weights of the six power-item kinds of the gauge: coins, Bingo Chips, single, double, instant, chest.
    std::vector<int> itemP;
    // Weights of the power-item kinds the simulated opponents use.
    std::vector<int> itemA;
    // The seed the server dealt the round from (a purchase reply only; older servers send none).
    std::optional<std::uint64_t> seed;
};
