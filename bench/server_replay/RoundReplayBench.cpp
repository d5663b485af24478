// The server's cost of bounding one round report: the replay of the round's seed (its calls, every
// card build, the opponents' cards, the chests) beside the seedless ceiling it replaced.
#include "server/common/ServerConfig.h"
#include "server/game/RoundCeiling.h"
#include "server/game/RoundReplay.h"

#include <benchmark/benchmark.h>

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
