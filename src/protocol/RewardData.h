#pragma once

#include "protocol/RewardDataType.h"

#include <array>
#include <string>

// The round's reward tallies, each held enciphered (see EncipheredInteger.h). The round and the
// reward popups book into them through the player profile, which forwards to this class.
class RewardData {
public:
    static constexpr int kTallyCount = 13;

    // Starts with every tally at 0.
    RewardData();

    // Sets all thirteen tallies to 0.
    void initRewardData();

    // The tally's value; 0 for a kind outside XP..COST.
    int getRewardData(RewardDataType type) const;

    // Adds a signed delta to the tally (saturating at the 32-bit limits); other kinds change nothing.
    void setRewardChange(RewardDataType type, int delta);

    // The enciphered text a tally is held as; empty for a kind outside XP..COST.
    const std::string& storedForm(RewardDataType type) const;

private:
    static bool isTally(RewardDataType type);
    static size_t slot(RewardDataType type) { return static_cast<size_t>(type) - 1; }

    std::array<std::string, kTallyCount> tallies_;
};
