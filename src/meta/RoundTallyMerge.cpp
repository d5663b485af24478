/*
 * Adds the tallies onto the record in place, so a second call with the same tallies counts them
 * twice.
 */
#include "meta/RoundTallyMerge.h"

#include "protocol/RewardDataType.h"

void mergeRoundTallies(PlayerData& record, const RewardData& tallies)
{
    using R = RewardDataType;
    // Both tallies are added with their own sign; nothing is subtracted here.
    record.chips += tallies.getRewardData(R::CHIP_CHANGED) + tallies.getRewardData(R::COST);
    record.itemCoins += tallies.getRewardData(R::ITEM_COIN);
    record.itemChips += tallies.getRewardData(R::ITEM_CHIP);
    record.itemSingle += tallies.getRewardData(R::ITEM_SINGLE);
    record.itemDouble += tallies.getRewardData(R::ITEM_DOUBLE);
    record.itemInstant += tallies.getRewardData(R::ITEM_INSTANT);
    record.itemChest += tallies.getRewardData(R::ITEM_CHEST);
}
