#pragma once

#include "server/common/ServerConfig.h"
#include "server/game/RoundCeiling.h"
#include "server/storage/Round.h"

#include <array>
#include <cstdint>
#include <optional>

/// What a round dealt from a seed could have paid at best. The server rebuilds the round from its
/// seed as the game does (the call order, every build of every card, the opponents' cards, the
/// countdown and what each chest holds) and bounds each field of a report by the best play of
/// those exact calls and cards:
///
/// - calls: no more than the time since the purchase allows (the countdown, then the first call
///   3.3 s into the round and one every 5 s), and none after the opponents can have ended the round
///   (their bingos come from their own cards and the calls; power items only bring them sooner);
/// - daubs: only cells of the cards dealt whose numbers were called, one per call and card;
/// - items and chests: only those dealt on a card, on a called cell (or one a power item could
///   free), plus those the player's own power items can place; one per daub or freed cell;
/// - bingos: one per card, only where the called cells (and the cells power items can free)
///   complete a pattern, or where an instant bingo the player owns could land;
/// - chests: what the round's chests hold, in their order, at the top of each amount's range.
/// A card change deals the card's next build; the changes the player's chips allow are counted
/// at their best. Each field is bounded on its own.
class RoundReplay {
public:
    /// What the player brought into the round, as the account stood when the report came.
    struct Player {
        std::int64_t chipsForChanges = 0; // chips left after paying for the cards
        std::array<std::int64_t, 6> items {}; // power items owned: coins, chips, single, double, instant, chest
    };

    /// The round's limits.
    struct Limits {
        int callsByTime = 0; // the calls the time since the purchase allows
        int callsByEnd = 0; // the calls before the opponents can have ended the round
        int calls = 0; // the lesser of the two
        RoundCeiling ceiling;
    };

    /// The limits of `round`, dealt from `seed`, at `hotel`; `elapsedSeconds` is the time since
    /// the purchase, or none where the time does not count.
    static Limits of(const Round& round, std::uint64_t seed, const HotelSettings& hotel, const Player& player,
        std::optional<std::int64_t> elapsedSeconds);

    RoundReplay() = delete;
};
