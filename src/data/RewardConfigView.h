#pragma once

/// The reward bounds of the server's round configuration that the reward amounts read; a pair counts
/// as set only when both of its values are at least 1, so the defaults of 0 select the built-in tables.
struct RewardConfigView {
    int xpMin = 0;
    int xpMax = 0;
    int chipMin = 0;
    int chipMax = 0;
    int coinMin = 0;
    int coinMax = 0;
    int keyMin = 0;
    int keyMax = 0;
};
