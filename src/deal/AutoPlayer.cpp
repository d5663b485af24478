/*
 * Builds a simulated opponent by rolling its card count, then an item budget scaled by that count,
 * then its cards.
 */
#include "deal/AutoPlayer.h"

#include "deal/ChanceRolls.h"

namespace {

constexpr int kMaxCards = 4;
constexpr int kBudgetRange = 5;

} // namespace

AutoPlayer AutoPlayer::create(const UniformRandom32& random, const EntropySource& entropy)
{
    AutoPlayer player;
    player.cardCount = rollModulo(kMaxCards, random) + 1;
    // Ranges from 0 to 16: 3 cards and a roll of 4 give 12.
    player.itemBudget = player.cardCount * rollModulo(kBudgetRange, random);
    for (int c = 0; c < player.cardCount; ++c) {
        player.autoCards.push_back(AutoCard::create(random, entropy));
    }
    return player;
}
