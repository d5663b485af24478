#include "profile/UserDataPanelText.h"

#include "data/Helpers.h"

#include <algorithm>

UserDataPanelText UserDataPanelText::of(const PlayerData& player)
{
    UserDataPanelText text;
    text.name = displayName(player);
    text.level = itoa(player.level);
    text.exp = toScoreString(player.exp);
    text.coins = toScoreString(player.coins);
    text.chips = toScoreString(player.chips);
    text.expPercent = expPercentOf(player);
    text.smallLevelFont = player.level > 99;
    text.shrinkCoins = player.coins > 999999;
    text.shrinkChips = player.chips > 10000;
    return text;
}

std::string UserDataPanelText::displayName(const PlayerData& player)
{
    if (!player.facebookName.empty()) {
        return player.facebookName;
    }
    if (!player.appleUser.empty()) {
        return player.appleName.empty() ? "Apple Signed in" : player.appleName;
    }
    return "Guest";
}

float UserDataPanelText::expPercentOf(const PlayerData& player)
{
    // Worked in double: the server's bounds may be far apart, and their difference must not overflow.
    const double range = static_cast<double>(player.maxExp) - static_cast<double>(player.minExp);
    if (range <= 0) {
        // Equal bounds would divide by zero; there is nothing left to earn on such a level.
        return 100.0f;
    }
    const double percent = (static_cast<double>(player.exp) - player.minExp) / range * 100.0;
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}
