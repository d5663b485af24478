/*
 * Computes the lobby's positions, unlocks, countdown text and level bonus without keeping state.
 * Hotel numbers pass through clampHotel() before they index a table, so -1 reads hotel 0 and 12
 * reads hotel 9.
 */
#include "lobby/LobbyRules.h"

#include "data/StaticVars.h"

#include <algorithm>
#include <cstdio>

namespace {

// The hotels' centres on the street, hotel 0 first.
constexpr std::array<LobbyRules::Point, LobbyRules::kHotelCount> kHotelPositions { {
    { 488, 369 },
    { 807, 244.5f },
    { 1141, 373.5f },
    { 1449, 251.5f },
    { 1750, 364 },
    { 2036, 229 },
    { 2358, 358.5f },
    { 2594, 260 },
    { 2898, 391 },
    { 3173, 250 },
} };

int clampHotel(int hotel)
{
    return std::clamp(hotel, 0, LobbyRules::kHotelCount - 1);
}

} // namespace

LobbyRules::Point LobbyRules::hotelPosition(int hotel)
{
    return kHotelPositions[static_cast<std::size_t>(clampHotel(hotel))];
}

bool LobbyRules::isHotelOpen(int level, int hotel)
{
    return hotel <= 0 || level >= StaticVars::unlockLevel[static_cast<std::size_t>(clampHotel(hotel))];
}

int LobbyRules::scrollTarget(int newTheme, int currentTheme)
{
    return clampHotel(newTheme > 0 ? newTheme : currentTheme);
}

float LobbyRules::streetOffset(float safeWidth, int hotel)
{
    // For safeWidth 1136, hotel 4 gives 568 - 1750 = -1182; hotel 9 gives -2605, raised to the
    // right end at -2398; hotel 0 gives 80, lowered to 0.
    const float centred = safeWidth / 2 - hotelPosition(hotel).x;
    // On a screen wider than the street the right end would lie left of 0: the left end wins.
    return std::min(std::max(centred, safeWidth - kStreetWidth), 0.0f);
}

std::vector<float> LobbyRules::bandHeights(float winHeight)
{
    std::vector<float> heights;
    if (winHeight <= kStreetHeight) {
        return heights;
    }
    float w = (winHeight - kStreetHeight) / 2;
    // The test follows the push, so the list ends with the first w not above 0: winHeight 852
    // starts at 106 and gives 36, then -34.
    do {
        w -= kBandStep;
        heights.push_back(w);
    } while (w > 0);
    return heights;
}

std::string LobbyRules::countdownText(float bonusDate)
{
    // 3725.9 becomes 3725 and reads "1:02:05"; negative times read "0:00:00".
    const long s = bonusDate > 0 ? static_cast<long>(bonusDate) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s % 3600 / 60, s % 3600 % 60);
    return text;
}

int LobbyRules::levelBonus(int level)
{
    // Level 1 gives -9 / 10 = 0, so 20; level 35 gives 22.
    return (level - 10) / 10 + 20;
}
