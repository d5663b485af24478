#pragma once

#include "server/common/ServerConfig.h"
#include "server/storage/Round.h"

#include <cstdint>

/// The most a bought round can pay, derived from the round itself: its cards, the hotel's reward
/// ranges and the game's rules for what a card can hold and what a round can last.
///
/// - A round calls at most 75 numbers; each call confirms at most one cell on each card, and a card
///   has 24 numbered cells, so confirmed daubs are at most min(75, 24 × builds) per card, where a
///   card is built once and again on every card change (changes are paid from the player's chips).
/// - Each daub books the hotel's daub experience; every build seeds at most one key, one experience
///   item and one treasure chest.
/// - Every third confirmed daub can offer a power item; each use places one item (coins, chips, a
///   chest, an instant bingo) on every card, and each item placed is collected by a daub.
/// - Each card makes at most one bingo (its chips, coins and experience), and four bingos pay one
///   more coin reward per card.
/// - Every chest (at least one is always offered) gives at most one chest reward of any kind.
/// - Chests are opened with keys, one each, and pay the key back in the keys field at best.
/// Single amounts are the largest the game draws: a bingo reward and a chest the upper end of the
/// hotel's range, an item on a cell the middle of it, a daub the lower end. Each field is bounded on
/// its own: its ceiling is what the best legitimate round for that field pays in it (every free cell
/// a chest, every chest drawing that field).
struct RoundCeiling {
    /// The largest single amounts of a hotel: a bingo reward and a chest at the upper end of the
    /// range, an item on a cell in the lower half, a daub at the lower end.
    struct Tops {
        std::int64_t xpDaub = 1, xpItem = 1, xp = 1, coinItem = 1, coins = 1, chipItem = 1, chips = 1;
        std::int64_t keyChest = 1; // a chest of keys
        static Tops of(const HotelSettings& hotel);
    };

    std::int64_t xp = 0, coins = 0, chips = 0, keys = 0;
    /// Power items the round can use at most.
    std::int64_t powerUses = 0;

    /// The ceiling of `round` at `hotel`, for a player who had `chipsForChanges` chips left after
    /// paying for the cards.
    static RoundCeiling of(const Round& round, const HotelSettings& hotel, std::int64_t chipsForChanges);
};
