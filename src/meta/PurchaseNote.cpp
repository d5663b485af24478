/*
 * Compares two player records and joins whatever grew into one line, in the order power items,
 * keys, coins, chips.
 */
#include "meta/PurchaseNote.h"

#include "data/Helpers.h"

namespace {

int powerItems(const PlayerData& p)
{
    return p.itemCoins + p.itemChips + p.itemSingle + p.itemDouble + p.itemInstant + p.itemChest;
}

void add(std::string& note, int gained, const char* one, const char* many)
{
    // Losses and unchanged counts are left out, so spending 50 coins on 5 keys gives just "+5
    // Keys".
    if (gained <= 0) {
        return;
    }
    note += (note.empty() ? "+" : ", +") + toScoreString(gained) + " " + (gained == 1 ? one : many);
}

} // namespace

std::string PurchaseNote::of(const PlayerData& before, const PlayerData& after)
{
    std::string note;
    add(note, powerItems(after) - powerItems(before), "Power Item", "Power Items");
    add(note, after.keys - before.keys, "Key", "Keys");
    add(note, after.coins - before.coins, "Coin", "Coins");
    add(note, after.chips - before.chips, "Bingo Chip", "Bingo Chips");
    return note;
}
