#include "deal/CardChange.h"

#include "deal/CardDealer.h"
#include "deal/ChanceRolls.h"

#include <vector>

int CardChange::price(int hotel)
{
    return 2 * hotel + 2;
}

bool CardChange::canAfford(int chips, int hotel)
{
    return chips >= price(hotel);
}

CardCells CardChange::change(const CardCells& current, const NumberCalled& isCalled,
    const UniformRandom32& random, const EntropySource& entropy)
{
    const CardNumbers numbers = CardDealer::makeNumbers(random, entropy);
    std::vector<ItemType> items = CardDealer::seedBonusItems(random, entropy);
    CardCells cells = current;
    for (int k = 0; k < kCardCells; ++k) {
        if (k == kCentreCell) {
            continue;
        }
        CellState& cell = cells[k];
        cell.number = numbers[k / kCardSide][k % kCardSide];
        ItemType dealt = ItemType::None;
        if (!items.empty() && rollChance(CardDealer::kItemChance, random)) {
            dealt = items.back();
            items.pop_back();
        }
        if (cell.status == CellStatusType::Undaubed) {
            cell.item = dealt;
        }
        if (isCalled(cell.number)) {
            // A confirmed cell can never be daubed again, so an item left on it could never be
            // collected (and a stranded instant bingo would win a claim by itself): it goes.
            cell.item = ItemType::None;
            cell.status = CellStatusType::Confirmed;
        } else {
            cell.status = CellStatusType::Undaubed;
        }
    }
    return cells;
}
