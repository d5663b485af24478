/*
 * Opens the chests one after another and passes pieceWon into each draw, so a piece won early
 * affects the later ones. A piece sets that flag and adds no reward, so rewards can be shorter
 * than the row.
 */
#include "meta/ChestRoll.h"

#include "deal/ChestKind.h"

namespace {

RewardDataType rewardOf(ChestKind kind)
{
    switch (kind) {
    case ChestKind::Xp:
        return RewardDataType::XP;
    case ChestKind::Chips:
        return RewardDataType::CHIP;
    case ChestKind::Coins:
        return RewardDataType::COIN;
    // A piece never gets here: open() handles it first.
    default:
        return RewardDataType::KEYS;
    }
}

} // namespace

ChestRoll::Result ChestRoll::open(
    int chests, int collected, const UniformRandom32& random, const Amount& amount)
{
    Result result;
    for (int i = 0; i < chests; ++i) {
        const ChestKind kind = drawChestKind(collected, result.pieceWon, random);
        if (kind == ChestKind::Piece) {
            result.pieceWon = true;
            continue;
        }
        const RewardDataType reward = rewardOf(kind);
        result.rewards.push_back(ChestData { reward, amount(reward) });
    }
    return result;
}
