#pragma once

#include "deal/RandomSource.h"
#include "data/RewardConfigView.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EventData;

/// Class-level game data with no instances: the per-hotel tables, the hotel titles, the run-time
/// globals and the reward amounts a hotel gives. Main thread only.
///
/// The reward functions come in two forms: the game calls `xpReward(i)` and so on, which read the
/// round configuration the player profile keeps (`UserData::getInstance()->config`) and draw from the
/// Director's 32-bit random service; the forms taking the bounds and the random source as arguments
/// hold the rules and serve tests.
class StaticVars {
public:
    /// Rows in every hotel table; the lobby offers hotels 0 to 9, row 10 is a spare.
    static constexpr int kTableSize = 11;

    /// Number of hotels with a title (0 to 9).
    static constexpr int kHotelCount = 10;

    /// Player level from which each hotel can be entered (hotel 0 is always open).
    static constexpr std::array<int, kTableSize> unlockLevel { 1, 3, 9, 15, 20, 25, 33, 44, 55, 70, 85 };

    /// Experience base of each hotel.
    static constexpr std::array<int, kTableSize> xpRange { 1, 2, 3, 5, 6, 8, 9, 12, 25, 35, 40 };

    /// Lower end of each hotel's inclusive coin range.
    static constexpr std::array<int, kTableSize> coinsRangeMin { 50, 60, 140, 170, 200, 225, 240, 260, 300,
        500, 550 };

    /// Upper end of each hotel's inclusive coin range.
    static constexpr std::array<int, kTableSize> coinsRangeMax { 50, 70, 150, 190, 230, 240, 280, 300, 350,
        600, 650 };

    /// Bingo Chip base of each hotel.
    static constexpr std::array<int, kTableSize> chipsRange { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    /// Display titles of hotels 0 to 9.
    static constexpr std::array<std::string_view, kHotelCount> themeTitles { "Pharaoh's Temple",
        "Arthur's Castle", "Place du Casino", "Tropic Land", "Oriental Inn", "Planet Westwood", "Golden Loin",
        "Big Apple", "Bonjour", "Grand Fountain" };

    /// Hotel being played; set by card selection and the round.
    static int currentTheme;

    /// Hotel that has just opened (0 = none); set by the level-up popup, cleared by the lobby.
    static int newTheme;

    /// Tutorial progress: 0 not started, 1 prompt accepted, 2 tutorial round running, 3 result accepted.
    static int tutorialState;

    /// Path of the music track last started; empty before the first one.
    static std::string backgroundMusic;

    /// Music volume applied before a track starts (0.7 in the lobby, 0.3 in a round).
    static float s_bgmVolume;

    /// The current lobby event, or null.
    static std::shared_ptr<EventData> eventData;

    /// The promotions of the last login, or null before the first login.
    static std::shared_ptr<std::vector<EventData>> promotionDataList;

    /// The table row for a hotel index: indices outside the tables are clamped to the nearest row
    /// (and logged), so a bad index never reads outside a table.
    static int tableRow(int i);

    /// Experience for one confirmed daub.
    static int xpDaub(int i, const RewardConfigView& config);

    /// Experience for a bingo.
    static int xpReward(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Bingo Chips for a bingo.
    static int chipReward(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Coins for a bingo.
    static int coinReward(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Experience from an experience item picked up on a cell.
    static int xpItem(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Bingo Chips from a chips item picked up on a cell.
    static int chipItem(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Coins from a coins item picked up on a cell.
    static int coinItem(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Experience in a treasure chest.
    static int xpChest(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Bingo Chips in a treasure chest.
    static int chipChest(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Coins in a treasure chest.
    static int coinChest(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// Keys in a treasure chest; without a server key range, half the coins of a bingo.
    static int keyChest(int i, const RewardConfigView& config, const UniformRandom32& random);

    /// The reward bounds of the round configuration the player profile keeps.
    static RewardConfigView profileConfig();
    /// The Director's random service as a draw function (one fresh number per call).
    static UniformRandom32 systemRandom();

    /// The same amounts from the profile's configuration and the Director's random service.
    static int xpDaub(int i);
    static int xpReward(int i);
    static int chipReward(int i);
    static int coinReward(int i);
    static int xpItem(int i);
    static int chipItem(int i);
    static int coinItem(int i);
    static int xpChest(int i);
    static int chipChest(int i);
    static int coinChest(int i);
    static int keyChest(int i);

    /// A copy of a hotel's title; empty (and logged) for an index outside 0 to 9.
    static std::string themeTitle(int i);

    StaticVars() = delete;
};
