#pragma once

#include <cstdint>
#include <optional>

/// A bought round as the server recorded it when it was opened.
struct Round {
    /// Open until reported; Reported after its report; Expired when settled without one.
    enum class State { Open = 0, Reported = 1, Expired = 2 };

    std::int64_t id = 0;
    std::int64_t userId = 0;
    int hotel = 1; // as the game sends it: hotel index + 1
    int cards = 1;
    std::int64_t price = 0;
    std::int64_t openedAt = 0;
    State state = State::Open;
    bool pieceAwarded = false;
    /// The seed the round was dealt from; none for a round bought before seeds were kept.
    std::optional<std::uint64_t> seed;
};
