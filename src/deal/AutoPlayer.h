#pragma once

#include "deal/AutoCard.h"
#include "deal/RandomSource.h"

#include <cstdint>
#include <optional>
#include <vector>

/// One simulated opponent: its cards and the state of its power-item use.
struct AutoPlayer {
    /// Most opponents one round creates. The count comes from the server's configuration; a bad or
    /// hostile value must not make the phone build millions of cards.
    static constexpr int kMaxOpponents = 1000;

    /// A new opponent: (R mod 4) + 1 cards, a budget of cards × (R′ mod 5) power items, then its cards.
    static AutoPlayer create(const UniformRandom32& random, const EntropySource& entropy);

    /// Cards it plays, 1 to 4.
    int cardCount = 0;

    /// Its cards.
    std::vector<AutoCard> autoCards;

    /// Every card of the opponent has a bingo; it no longer plays.
    bool isFinished = false;

    /// Hits since the last power-item attempt, 0 to 2.
    int hitStreak = 0;

    /// Wall-clock second of the last power item used; empty until the first attempt.
    std::optional<std::int64_t> itemTime;

    /// Wall-clock second of the last power-item attempt; empty until the first attempt.
    std::optional<std::int64_t> hitTime;

    /// Power items it may still use.
    int itemBudget = 0;
};
