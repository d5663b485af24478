#pragma once

#include "protocol/PlayerData.h"

#include <string>

/// What a purchase added to the player's record, in a few words for the toast that follows it:
/// "+3 Power Items", "+5 Keys, +1,000 Coins". Empty when the record shows nothing added.
class PurchaseNote {
public:
    static std::string of(const PlayerData& before, const PlayerData& after);

    PurchaseNote() = delete;
};
