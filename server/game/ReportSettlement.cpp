#include "server/game/ReportSettlement.h"

#include "server/game/RoundCeiling.h"

#include <algorithm>

namespace {

// Holds value inside [low, high]; notes the field when it had to move.
std::int64_t clampNoted(const char* field, std::int64_t value, std::int64_t low, std::int64_t high,
    std::vector<std::string>& notes)
{
    std::int64_t held = std::clamp(value, low, std::max(low, high));
    if (held != value) {
        notes.push_back(std::string(field) + " " + std::to_string(value) + " -> " + std::to_string(held));
    }
    return held;
}

} // namespace

ReportSettlement::Outcome ReportSettlement::settle(const RoundReport& report, const Round& round,
    const HotelSettings& hotel, const Account& account, const LevelTable& levels)
{
    return settle(report, round, RoundCeiling::of(round, hotel, chipsForChanges(round, account)), account, levels);
}

std::int64_t ReportSettlement::chipsForChanges(const Round& round, const Account& account)
{
    return std::max<std::int64_t>(account.chips - round.price, 0);
}

ReportSettlement::Outcome ReportSettlement::settle(const RoundReport& report, const Round& round,
    const RoundCeiling& ceiling, const Account& account, const LevelTable& levels)
{
    Outcome out;
    out.price = round.price;
    if (std::int64_t(report.cost) != -round.price) {
        out.clamped.push_back("price " + std::to_string(report.cost) + " -> " + std::to_string(-round.price));
    }
    // Everything the round could have paid; a report beyond it is clamped and audited.
    const std::int64_t chipsLeft = chipsForChanges(round, account);
    out.xp = clampNoted("xp", report.xp, 0, ceiling.xp, out.clamped);
    out.coins = clampNoted("coins", report.coins, 0, ceiling.coins, out.clamped);

    // The level-up popup adds level + 2 chips to the tally for the level the round completes.
    int oldLevel = account.level;
    int newLevel = levels.levelFor(account.exp + out.xp).level;
    std::int64_t levelBonus = std::int64_t(std::max(newLevel - oldLevel, 0)) * (newLevel + 2);
    // Card changes are paid from the chips the player holds: the tally may go that far down.
    out.chips = clampNoted("chips", report.chips, -chipsLeft, ceiling.chips + levelBonus, out.clamped);
    out.keys = clampNoted("keys", report.keys, -account.keys, ceiling.keys, out.clamped);
    static const char* const kItemNames[]
        = { "item_coins", "item_chips", "item_single", "item_double", "item_instant", "item_chest" };
    for (std::size_t i = 0; i < 6; ++i) {
        const std::int64_t usable = std::min(account.items[i], ceiling.powerUses);
        out.items[i] = clampNoted(kItemNames[i], report.items[i], -usable, 0, out.clamped);
    }
    return out;
}

ReportSettlement::Outcome ReportSettlement::priceOnly(const Round& round)
{
    Outcome out;
    out.price = round.price;
    return out;
}

void ReportSettlement::apply(const Outcome& o, Account& a, const LevelTable& levels)
{
    a.exp = std::max<std::int64_t>(a.exp + o.xp, 0);
    a.coins = std::max<std::int64_t>(a.coins + o.coins, 0);
    a.chips = std::max<std::int64_t>(a.chips + o.chips - o.price, 0);
    a.keys = std::max<std::int64_t>(a.keys + o.keys, 0);
    for (std::size_t i = 0; i < 6; ++i) {
        a.items[i] = std::max<std::int64_t>(a.items[i] + o.items[i], 0);
    }
    a.level = std::max(a.level, levels.levelFor(a.exp).level);
}
