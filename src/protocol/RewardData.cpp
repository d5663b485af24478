/*
 * Keeps the tallies as enciphered text and decodes one only while it is read or changed. A change
 * decodes the old value, adds the delta and enciphers the sum again.
 */
#include "protocol/RewardData.h"

#include "protocol/EncipheredInteger.h"

#include <algorithm>
#include <climits>
#include <cstdint>

RewardData::RewardData()
{
    initRewardData();
}

void RewardData::initRewardData()
{
    tallies_.fill(convertToEncString(0));
}

int RewardData::getRewardData(RewardDataType type) const
{
    return isTally(type) ? convertToDecInteger(tallies_[slot(type)]) : 0;
}

void RewardData::setRewardChange(RewardDataType type, int delta)
{
    if (!isTally(type))
        return;
    // A sum past the int range would be undefined; a tally that large is clamped instead.
    const int64_t sum = int64_t(getRewardData(type)) + delta;
    // A tally of 2147483647 plus 1 is 2147483648 in 64 bits and is stored as 2147483647.
    tallies_[slot(type)] = convertToEncString(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}

const std::string& RewardData::storedForm(RewardDataType type) const
{
    // Static because the returned reference must outlive the call.
    static const std::string none;
    return isTally(type) ? tallies_[slot(type)] : none;
}

// Must pass before slot is used: XP (1) maps to index 0 and COST (13) to 12, the array's last.
bool RewardData::isTally(RewardDataType type)
{
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(RewardDataType::XP) && value <= static_cast<int>(RewardDataType::COST);
}
