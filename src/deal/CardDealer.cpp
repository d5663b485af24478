/*
 * Fills a new card from two sources: random decides shuffle counts and item rolls, while entropy
 * is handed to the shuffles. dealCard() draws the numbers, then the item list, then one roll per
 * visited cell while items remain, so reordering these steps changes the card a repeatable source
 * yields.
 */
#include "deal/CardDealer.h"

#include "deal/ChanceRolls.h"
#include "deal/Shuffle.h"

namespace {

constexpr int kNumbersPerColumn = 15;
constexpr int kMinimumShuffles = 2;
constexpr int kExtraShuffleRange = 10;

} // namespace

CardNumbers CardDealer::makeNumbers(const UniformRandom32& random, const EntropySource& entropy)
{
    CardNumbers numbers {};
    for (int c = 0; c < kCardSide; ++c) {
        std::vector<int> pool;
        for (int n = 1; n <= kNumbersPerColumn; ++n) {
            // Column 2 gets 31 to 45; the columns' ranges do not overlap, so no number appears
            // twice on a card.
            pool.push_back(kNumbersPerColumn * c + n);
        }
        // Gives 2 to 11 shuffles, so the pool never stays unshuffled.
        const int shuffles = rollModulo(kExtraShuffleRange, random) + kMinimumShuffles;
        shuffleFresh(pool, entropy, shuffles);
        for (int r = 0; r < kCardSide; ++r) {
            numbers[c][r] = pool[r];
        }
    }
    return numbers;
}

std::vector<ItemType> CardDealer::seedBonusItems(const UniformRandom32& random, const EntropySource& entropy)
{
    std::vector<ItemType> items;
    if (rollChance(kKeyChance, random)) {
        items.push_back(ItemType::Key);
    }
    items.push_back(ItemType::Xp);
    items.push_back(ItemType::Chest);
    shuffleFresh(items, entropy);
    return items;
}

CardCells CardDealer::dealCard(const UniformRandom32& random, const EntropySource& entropy)
{
    const CardNumbers numbers = makeNumbers(random, entropy);
    std::vector<ItemType> items = seedBonusItems(random, entropy);
    CardCells cells {};
    for (int c = 0; c < kCardSide; ++c) {
        for (int r = 0; r < kCardSide; ++r) {
            CellState& cell = cells[cellIndex(c, r)];
            // Skipping the centre before the roll means it uses no draw and takes no item.
            if (cellIndex(c, r) == kCentreCell) {
                cell.status = CellStatusType::Free;
                continue;
            }
            cell.number = numbers[c][r];
            // The empty test comes first, so no roll is spent once the list is used up. Items left
            // after the last cell are dropped, so a card may carry none.
            if (!items.empty() && rollChance(kItemChance, random)) {
                cell.item = items.back();
                items.pop_back();
            }
        }
    }
    return cells;
}
