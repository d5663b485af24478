#pragma once

#include "protocol/RewardDataType.h"

/// One opened treasure chest's reward, kept while its flight is animated.
struct ChestData {
    RewardDataType kind = RewardDataType::XP; // XP, COIN, CHIP or KEYS
    int amount = 0;
};
