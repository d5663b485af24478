#include "data/StaticVars.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <utility>

int StaticVars::currentTheme = 0;
int StaticVars::newTheme = 0;
int StaticVars::tutorialState = 0;
std::string StaticVars::backgroundMusic;
float StaticVars::s_bgmVolume = 0.7f;
std::shared_ptr<EventData> StaticVars::eventData;
std::shared_ptr<std::vector<EventData>> StaticVars::promotionDataList;

namespace {

// A server range, ordered and in the unsigned arithmetic the amounts are formed in.
struct ServerRange {
    std::uint32_t lo;
    std::uint32_t hi;

    // Number of whole values in the range; at least 1, so it can always divide.
    std::uint32_t span() const { return hi - lo + 1; }
};

// The server's pair counts only when both bounds are at least 1. A reversed pair is read in order:
// taken literally, hi − lo + 1 would wrap, and for hi = lo − 1 it would be a division by zero.
std::optional<ServerRange> serverRange(int lo, int hi)
{
    if (lo < 1 || hi < 1) {
        return std::nullopt;
    }
    if (hi < lo) {
        std::swap(lo, hi);
    }
    return ServerRange { static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi) };
}

// A bingo lies between the midpoint of the range and its upper end. The sum never exceeds 2 × hi,
// so it cannot wrap for positive 32-bit bounds.
int bingoAmount(const ServerRange& range, const UniformRandom32& random)
{
    return static_cast<int>((range.lo + range.hi + random() % range.span()) / 2);
}

// An item lies in the lower half of the range.
int itemAmount(const ServerRange& range, const UniformRandom32& random)
{
    return static_cast<int>(range.lo + (random() % range.span()) / 2);
}

// A chest uses the whole range.
int chestAmount(const ServerRange& range, const UniformRandom32& random)
{
    return static_cast<int>(range.lo + random() % range.span());
}

// Coins from a hotel's own inclusive coin range.
int tableCoins(int row, const UniformRandom32& random)
{
    const auto lo = static_cast<std::uint32_t>(StaticVars::coinsRangeMin[row]);
    const auto hi = static_cast<std::uint32_t>(StaticVars::coinsRangeMax[row]);
    return static_cast<int>(lo + random() % (hi - lo + 1));
}

// The amount from the server's range in the given shape, or the built-in amount without one.
template <typename BuiltIn>
int fromServerRange(int lo, int hi, int (*shape)(const ServerRange&, const UniformRandom32&),
    const UniformRandom32& random, BuiltIn builtIn)
{
    if (const auto range = serverRange(lo, hi)) {
        return shape(*range, random);
    }
    return builtIn();
}

} // namespace

int StaticVars::tableRow(int i)
{
    if (i >= 0 && i < kTableSize) {
        return i;
    }
    engine::Log::print("StaticVars: hotel index %d outside the tables", i);
    return i < 0 ? 0 : kTableSize - 1;
}

int StaticVars::xpDaub(int i, const RewardConfigView& config)
{
    // Only the lower bound is read here: a daub is worth xpMin even when xpMax is unset.
    if (config.xpMin > 0) {
        return config.xpMin;
    }
    return xpRange[tableRow(i)];
}

int StaticVars::xpReward(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.xpMin, config.xpMax, bingoAmount, random, [&] { return 2 * xpRange[tableRow(i)]; });
}

int StaticVars::chipReward(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.chipMin, config.chipMax, bingoAmount, random, [&] { return chipsRange[tableRow(i)]; });
}

int StaticVars::coinReward(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.coinMin, config.coinMax, bingoAmount, random, [&] { return tableCoins(tableRow(i), random); });
}

int StaticVars::xpItem(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.xpMin, config.xpMax, itemAmount, random, [&] { return 4 * xpRange[tableRow(i)]; });
}

int StaticVars::chipItem(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.chipMin, config.chipMax, itemAmount, random, [&] { return chipsRange[tableRow(i)]; });
}

int StaticVars::coinItem(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(config.coinMin, config.coinMax, itemAmount, random,
        [&] { return tableCoins(tableRow(i), random) / 2; });
}

int StaticVars::xpChest(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.xpMin, config.xpMax, chestAmount, random, [&] { return 4 * xpRange[tableRow(i)]; });
}

int StaticVars::chipChest(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(
        config.chipMin, config.chipMax, chestAmount, random, [&] { return chipsRange[tableRow(i)]; });
}

int StaticVars::coinChest(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    return fromServerRange(config.coinMin, config.coinMax, chestAmount, random,
        [&] { return tableCoins(tableRow(i), random) / 2; });
}

int StaticVars::keyChest(int i, const RewardConfigView& config, const UniformRandom32& random)
{
    // There is no key table: half the coins of a bingo stand in for it.
    return fromServerRange(
        config.keyMin, config.keyMax, chestAmount, random, [&] { return coinReward(i, config, random) / 2; });
}

std::string StaticVars::themeTitle(int i)
{
    if (i < 0 || i >= kHotelCount) {
        engine::Log::print("StaticVars: no title for hotel %d", i);
        return {};
    }
    return std::string(themeTitles[i]);
}
