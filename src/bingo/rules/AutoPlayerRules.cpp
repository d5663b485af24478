#include "bingo/rules/AutoPlayerRules.h"

#include "deal/ChanceRolls.h"
#include "deal/ItemKindDraw.h"

#include <algorithm>
#include <utility>

namespace {

// A reported bingo waits (R mod 500) / 100 seconds, 0 to 4.99 s.
constexpr int kDelaySteps = 500;
constexpr int kMillisecondsPerStep = 10;

} // namespace

AutoPlayerRules::AutoPlayerRules(
    int opponents, std::vector<int> itemWeights, UniformRandom32 random, EntropySource entropy)
    : AutoPlayerRules(
        opponents, std::move(itemWeights), RoundStreams::unseeded(std::move(random), std::move(entropy)))
{
}

AutoPlayerRules::AutoPlayerRules(int opponents, std::vector<int> itemWeights, const RoundStreams& streams)
    : itemWeights_(std::move(itemWeights))
{
    opponents = std::min(opponents, kMaxOpponents);
    for (int i = 0; i < opponents; ++i) {
        draws_.push_back(streams.draws(RoundStreams::Kind::Opponent, std::uint64_t(i)));
        opponents_.push_back(AutoPlayer::create(draws_.back().random, draws_.back().entropy));
        totalCards_ += opponents_.back().cardCount;
    }
    reports_.reserve(static_cast<std::size_t>(totalCards_)); // a card reports once at most
}

const std::vector<AutoPlayerRules::BingoReport>& AutoPlayerRules::updateAuto(std::int64_t wallSeconds)
{
    std::vector<BingoReport>& reports = reports_;
    reports.clear();
    for (int i = 0; i < opponentCount(); ++i) {
        if (opponents_[i].isFinished) {
            continue;
        }
        int done = 0;
        for (int c = 0; c < opponents_[i].cardCount; ++c) {
            AutoCard& card = opponents_[i].autoCards[c];
            if (card.hasBingo) {
                ++done;
                continue;
            }
            // A hit may use a power item, which also changes this card (an instant bingo or a
            // freed cell can complete it), so the bingo is looked for after the hit.
            if (lastNumber_ != 0 && card.daub(lastNumber_)) {
                onHit(i, wallSeconds);
            }
            // Only a card whose cells changed can have completed a pattern (its hit above, or a
            // power item of this opponent placed on it since the last tick).
            if (card.takeChanged() && card.getBingoCount() >= 1) {
                card.hasBingo = true;
                ++done;
                const int steps = rollModulo(kDelaySteps, draws_[i].random);
                reports.push_back({ i, c, std::chrono::milliseconds(steps * kMillisecondsPerStep) });
            }
        }
        opponents_[i].isFinished = done == opponents_[i].cardCount;
    }
    return reports;
}

void AutoPlayerRules::onHit(int opponent, std::int64_t wallSeconds)
{
    AutoPlayer& player = opponents_[opponent];
    if (++player.hitStreak < kHitsPerAttempt) {
        return;
    }
    player.hitStreak = 0;
    if (!player.hitTime && !player.itemTime) {
        player.itemTime = wallSeconds;
        tryItem(opponent);
    }
    player.hitTime = wallSeconds;
    if (wallSeconds - *player.itemTime > kItemPause) {
        player.itemTime = wallSeconds;
        tryItem(opponent);
    }
}

void AutoPlayerRules::tryItem(int opponent)
{
    if (opponents_[opponent].itemBudget >= 1) {
        useItem(opponent);
        opponents_[opponent].itemBudget -= 1;
    }
}

bool AutoPlayerRules::useItem(int opponent)
{
    // Fewer than six weights count the missing ones as 0; weights summing to 0 draw nothing, where
    // taking R mod the sum would divide by zero.
    const ItemType kind = ItemKindDraw::draw(itemWeights_, draws_[opponent].random);
    if (kind == ItemType::None) {
        return false;
    }
    const int placements = kind == ItemType::DoubleCell ? 2 : 1;
    for (AutoCard& card : opponents_[opponent].autoCards) {
        for (int p = 0; p < placements; ++p) {
            card.placeItem(kind, draws_[opponent].random);
        }
    }
    return true;
}
