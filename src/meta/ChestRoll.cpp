/*
 * Opens the chests one by one, turning draws from the caller's random source into at most one
 * piece and a list of rewards in chest order.
 */
#include "meta/ChestRoll.h"

ChestRoll::Result ChestRoll::open(
    int chests, int collected, const UniformRandom32& random, const Amount& amount)
{
    Result result;
    for (int i = 0; i < chests; ++i) {
        const unsigned r1 = random() % 100;
        // A piece replaces the chest's reward, so three chests with a piece give two rewards.
        if (r1 < 10 && collected < 16 && !result.pieceWon) {
            result.pieceWon = true;
            continue;
        }
        const unsigned r2 = random() % 100;
        const RewardDataType kind = r2 < 30 ? RewardDataType::XP
            : r2 < 54                       ? RewardDataType::CHIP
            : r2 < 84                       ? RewardDataType::COIN
                                            : RewardDataType::KEYS;
        result.rewards.push_back(ChestData { kind, amount(kind) });
    }
    return result;
}
