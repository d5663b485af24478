// The server's cost of bounding one round report: the replay of the round's seed (its calls, every
// card build, the opponents' cards, the chests) beside the seedless ceiling it replaced.
#include "server/common/ServerConfig.h"
#include "server/game/RoundCeiling.h"
#include "server/game/RoundReplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

HotelSettings hotelWith(int players)
{
    HotelSettings hotel = ServerConfig::defaults().hotels[0];
    hotel.playerCount = players;
    return hotel;
}

Round roundOf(int cards)
{
    Round r;
    r.cards = cards;
    r.hotel = 1;
    r.price = cards;
    return r;
}

void BM_SeedlessCeiling(benchmark::State& state)
{
    const HotelSettings hotel = hotelWith(30);
    const Round round = roundOf(4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundCeiling::of(round, hotel, 19));
    }
}
BENCHMARK(BM_SeedlessCeiling);

// args: cards, opponents, chips for changes; a report after the round's whole time.
void BM_Replay(benchmark::State& state)
{
    const HotelSettings hotel = hotelWith(int(state.range(1)));
    const Round round = roundOf(int(state.range(0)));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundReplay::of(round, seed++, hotel, { state.range(2), { 3, 3, 3, 3, 3, 3 } }, 420));
    }
}
BENCHMARK(BM_Replay)->Args({ 1, 30, 19 })->Args({ 4, 30, 19 })->Args({ 4, 30, 100000 })->Args({ 1, 1000, 19 });

// The most a report of one card in the first hotel is paid, from a new guest (19 chips left, no
// power items), over many seeds: the figures server/README.md gives. "coins_max" and "coins_avg" after
// the round's whole time, against "seedless_coins", what any such report was paid before seeds.
void BM_ForgedReportOneCardFirstHotel(benchmark::State& state)
{
    const HotelSettings hotel = hotelWith(30);
    const Round round = roundOf(1);
    const std::int64_t waited = state.range(0);
    std::uint64_t seed = 88172645463325252ULL;
    double coins = 0, xp = 0, most = 0, rounds = 0;
    for (auto _ : state) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const RoundCeiling c = RoundReplay::of(round, seed & ((1ULL << 53) - 1), hotel, { 19, {} }, waited).ceiling;
        coins += double(c.coins);
        xp += double(c.xp);
        most = std::max(most, double(c.coins));
        ++rounds;
    }
    state.counters["coins_avg"] = coins / rounds;
    state.counters["coins_max"] = most;
    state.counters["xp_avg"] = xp / rounds;
    state.counters["seedless_coins"] = double(RoundCeiling::of(round, hotel, 19).coins);
}
BENCHMARK(BM_ForgedReportOneCardFirstHotel)->Arg(0)->Arg(420)->Iterations(1000);

// A report right after the purchase: the opponents need not be dealt.
void BM_ReplayRightAfterThePurchase(benchmark::State& state)
{
    const HotelSettings hotel = hotelWith(30);
    const Round round = roundOf(1);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundReplay::of(round, seed++, hotel, { 19, {} }, 0));
    }
}
BENCHMARK(BM_ReplayRightAfterThePurchase);

} // namespace
