#pragma once

#include <array>
#include <string>
#include <vector>

/// The lobby's arithmetic, apart from its widgets: where the hotels stand on the street, which are
/// open, where the street scrolls to, the daily bonus countdown text and the bonus the popup shows.
class LobbyRules {
public:
    /// The street, in points.
    static constexpr float kStreetWidth = 3534;
    static constexpr float kStreetHeight = 640;
    /// The number of hotels on the street.
    static constexpr int kHotelCount = 10;
    /// Distance between two bands above and below the street on tall screens.
    static constexpr float kBandStep = 70;

    /// A point on the street.
    struct Point {
        float x = 0;
        float y = 0;
    };

    /// The centre of hotel `hotel` (0 to 9) on the street.
    static Point hotelPosition(int hotel);

    /// Whether a player of `level` may enter hotel `hotel`: hotel 0 always, the others from their
    /// unlock level on.
    static bool isHotelOpen(int level, int hotel);

    /// The hotel the lobby scrolls to: a hotel a level-up has just opened, else the last one played.
    static int scrollTarget(int newTheme, int currentTheme);

    /// The street container's x that centres `hotel` in a screen `safeWidth` wide, kept inside the
    /// street (0 at the left end, safeWidth - street width at the right end).
    static float streetOffset(float safeWidth, int hotel);

    /// The heights of the band pairs on a screen `winHeight` tall: each band pair sits w above the
    /// bottom and w below the top, for w = (winHeight - 640) / 2 - 70, - 140, ... while w stays above
    /// 0 (and once for the first w even when it is not).
    static std::vector<float> bandHeights(float winHeight);

    /// The countdown text "h:mm:ss" of a bonus countdown in seconds (fractions dropped; hours unlimited).
    static std::string countdownText(float bonusDate);

    /// The level part of the daily bonus: (level - 10) / 10 + 20, the division truncating toward zero.
    static int levelBonus(int level);

    LobbyRules() = delete;
};
