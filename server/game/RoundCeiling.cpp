#include "server/game/RoundCeiling.h"

#include <algorithm>

namespace {

constexpr std::int64_t kCalls = 75;
constexpr std::int64_t kCellsPerCard = 24;
constexpr std::int64_t kDaubsPerPowerItem = 3;

// The largest amount a bingo reward or a chest draws from a range: its upper end.
std::int64_t top(int low, int high)
{
    return std::max<std::int64_t>({ low, high, 1 });
}

// The largest amount an item on a cell gives: items draw from the lower half of the range.
std::int64_t itemTop(int low, int high)
{
    const std::int64_t lo = std::max(low, 0);
    return std::max<std::int64_t>(lo + (std::max<std::int64_t>(high, lo) - lo) / 2, 1);
}

} // namespace

RoundCeiling::Tops RoundCeiling::Tops::of(const HotelSettings& hotel)
{
    Tops t;
    t.xpDaub = hotel.xpMin > 0 ? hotel.xpMin : 1;
    t.xpItem = itemTop(hotel.xpMin, hotel.xpMax);
    t.xp = top(hotel.xpMin, hotel.xpMax);
    t.coinItem = itemTop(hotel.coinMin, hotel.coinMax);
    t.coins = top(hotel.coinMin, hotel.coinMax);
    t.chipItem = itemTop(hotel.chipMin, hotel.chipMax);
    t.chips = top(hotel.chipMin, hotel.chipMax);
    t.keyChest = hotel.keyMin > 0 || hotel.keyMax > 0 ? top(hotel.keyMin, hotel.keyMax) : t.coins / 2;
    return t;
}

RoundCeiling RoundCeiling::of(const Round& round, const HotelSettings& hotel, std::int64_t chipsForChanges)
{
    const std::int64_t cards = std::max(round.cards, 1);
    const std::int64_t changePrice = 2 * (std::max(round.hotel, 1) - 1) + 2;
    const std::int64_t builds = cards + std::max<std::int64_t>(chipsForChanges, 0) / changePrice;
    // Every collected item and every chest rests on a daubed cell.
    const std::int64_t daubs = std::min(kCalls * cards, kCellsPerCard * builds);
    const std::int64_t powerUses = daubs / kDaubsPerPowerItem;
    const std::int64_t xpItems = std::min(builds, daubs); // every build seeds one
    const std::int64_t freeCells = daubs - xpItems;
    const std::int64_t placeable = builds + powerUses * cards; // seeded chests and power items
    // A chest pays at least as much as any item in every field, so the best round fills every free
    // cell with one; the rewards popup offers one chest even when the round found none.
    const auto chestsBeside = [&](std::int64_t keyCells) {
        return std::max<std::int64_t>(1, std::min(placeable, freeCells - keyCells));
    };
    const std::int64_t chests = chestsBeside(0);
    const std::int64_t bingos = cards;
    const std::int64_t fourBingoBonus = cards == 4 ? cards : 0;
    const Tops tops = Tops::of(hotel);
    const std::int64_t keyChest = tops.keyChest;

    RoundCeiling c;
    c.powerUses = powerUses;
    c.xp = daubs * tops.xpDaub + xpItems * tops.xpItem + (bingos + chests) * tops.xp;
    c.coins = (bingos + fourBingoBonus + chests) * tops.coins;
    c.chips = (bingos + chests) * tops.chips;
    // Keys: seeded keys found (one per build at most) plus what the chests give, less the key each
    // chest costs to open; the best is at one end, all key cells or none.
    const std::int64_t keyCells = std::min(builds, freeCells);
    c.keys = std::max(chests * (keyChest - 1), keyCells + chestsBeside(keyCells) * (keyChest - 1));
    return c;
}
