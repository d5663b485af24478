#pragma once

#include "deal/AutoPlayer.h"
#include "deal/RandomSource.h"
#include "deal/RoundStreams.h"

#include <chrono>
#include <cstdint>
#include <vector>

/// The bookkeeping of the simulated opponents: their cards, which numbers they daub, their power
/// items and the bingos they report. The round's `RoundDriver` runs `updateAuto` on its 0.5 s tick
/// and reports each returned bingo to the round after the bingo's delay.
class AutoPlayerRules {
public:
    /// An opponent's bingo, to be reported to the round after `delay`.
    struct BingoReport {
        int opponent = 0;
        int card = 0;
        std::chrono::milliseconds delay { 0 };

        friend bool operator==(const BingoReport&, const BingoReport&) = default;
    };

    /// Seconds that must pass between two power items of one opponent (the first one excepted).
    static constexpr std::int64_t kItemPause = 18;

    /// Hits that make one power-item attempt.
    static constexpr int kHitsPerAttempt = 3;

    /// Most opponents one round creates (see AutoPlayer).
    static constexpr int kMaxOpponents = AutoPlayer::kMaxOpponents;

    /// Creates `opponents` opponents (none for 0 or less, at most kMaxOpponents). `itemWeights` are the
    /// server's six weights of the kinds the opponents use, in the order coins, chips, single cell, double
    /// cell, instant bingo, treasure chest.
    AutoPlayerRules(
        int opponents, std::vector<int> itemWeights, UniformRandom32 random, EntropySource entropy);

    /// The same, each opponent drawing its cards and then its play from its own stream of the
    /// round (`RoundStreams::Kind::Opponent`, numbered from 0), so the dealer can rebuild its cards.
    AutoPlayerRules(int opponents, std::vector<int> itemWeights, const RoundStreams& streams);

    /// The round's last called number (0 before the first call).
    void setLastNumber(int number) { lastNumber_ = number; }

    /// One tick at the given wall-clock second: every opponent still playing daubs the last number,
    /// may use a power item, and reports each card that now has a bingo. The reports are valid until
    /// the next tick (their list is reused, so a tick allocates nothing).
    const std::vector<BingoReport>& updateAuto(std::int64_t wallSeconds);

    /// One power item of an opponent: a kind drawn from the weights goes on every card of it, twice
    /// for a double cell. False, and nothing changes, when the weights draw no kind.
    bool useItem(int opponent);

    /// Opponents in the round.
    int opponentCount() const { return static_cast<int>(opponents_.size()); }

    /// Cards of all opponents together.
    int totalCards() const { return totalCards_; }

    /// The last number handed over by the round.
    int lastNumber() const { return lastNumber_; }

    /// The opponents, in creation order.
    const std::vector<AutoPlayer>& opponents() const { return opponents_; }

private:
    void onHit(int opponent, std::int64_t wallSeconds);
    void tryItem(int opponent);

    std::vector<int> itemWeights_;
    std::vector<RoundStreams::Draws> draws_; // per opponent
    std::vector<AutoPlayer> opponents_;
    std::vector<BingoReport> reports_; // the last tick's, reused
    int totalCards_ = 0;
    int lastNumber_ = 0;
};
