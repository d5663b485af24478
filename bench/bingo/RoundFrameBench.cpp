// One simulated frame of a running round: four cards, 30 simulated opponents, numbers called every
// 5 s, the opponents' 0.5 s tick, actions and drawing. The counter "budget_fraction" is the frame's
// time over the 1/60 s frame budget (1.0 = the whole frame); "allocs_per_frame" the allocations of
// the C allocator per frame after the warm-up (for whole rounds, after the round's first second).
// Drawn once with the null renderer (the round's own work and the tree walk) and once with SDL2's
// software renderer at 1136x640, each with 30 and with 1,000 opponents (the players list then holds
// thousands of rows); and a whole round on each renderer as a multiple of real time.

#include "AllocationCounter.h"

#include "app/ScreenRegistry.h"
#include "bingo/GameScene.h"
#include "compose/ScreenComposition.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/SheetCache.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/testing/FakeRandomSource.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWarmUp = 20; // seconds into the round: balls, daubs of the opponents, rows
constexpr double kFirstSecond = 1; // a whole round's allocations are counted after it
constexpr double kRoundSpan = 250; // rounds are rebuilt before their calls run out

// A new round of four cards on the Director's screen, started by the round's own scene.
GameScene* startRound(bool first)
{
    engine::Director& director = engine::Director::getInstance();
    auto scene = GameScene::scene(2, 4);
    auto* round = dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag));
    if (first) {
        director.runFirstScene(scene);
    } else {
        director.replaceScene(scene);
    }
    return round;
}

GameScene* buildRound(
    bool draw, int opponents = 30, engine::Size frame = engine::Size(1136, 640), double warmUp = kWarmUp)
{
    engine::Director::resetInstance();
    UserData::resetInstance();
    ScreenRegistry::setComposition(&ScreenComposition::install); // the round's end opens real popups
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(frame);
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);
    auto& services = director.services();
    services.fileSystem().addSearchPath(PELLAMOR_ASSET_DIR);
    engine::AssetLocator::setFileSystem(&services.fileSystem());
    services.setRandom(std::make_unique<engine::FakeRandomSource>(9));
    services.setEntropy(std::make_unique<engine::FakeEntropySource>(77));
    services.setAudio(
        std::make_unique<engine::SilentAudioEngine>(engine::SilentAudioEngine::Recording::Nothing));
    services.setClock(std::make_unique<engine::FakeClock>(1'800'000'000));
    services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(
        (std::filesystem::temp_directory_path() / "pellamor-bench-keyvalues.json").string()));
    if (draw) {
        director.setRenderer(engine::SdlRenderer::createOffscreen(int(frame.width), int(frame.height)));
    }
    engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");
    GameConfig& config = UserData::getInstance()->config;
    config.playerCount = opponents;
    config.percent = 100;
    config.itemA = { 1, 1, 1, 1, 1, 1 };
    config.itemP = { 1, 1, 1, 1, 1, 1 };
    GameScene* round = startRound(true);
    // The benchmark has no host bridge, as the game's hosts have: the note that its methods are missing
    // is logged once per process, here rather than in a measured frame.
    NativeHelper::isConnected();
    for (double t = 0; t < warmUp; t += kFrame) {
        director.step(kFrame);
    }
    return round;
}

void roundFrame(
    benchmark::State& state, bool draw, int opponents = 30, engine::Size frame = engine::Size(1136, 640))
{
    engine::Log::setQuiet(true);
    GameScene* round = buildRound(draw, opponents, frame);
    std::chrono::steady_clock::duration stepping {};
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        // buildRound makes a new Director: it is asked for again each frame, never kept.
        engine::Director& director = engine::Director::getInstance();
        const std::uint64_t before = allocations::count();
        const auto start = std::chrono::steady_clock::now();
        director.step(kFrame);
        stepping += std::chrono::steady_clock::now() - start;
        allocated += allocations::count() - before;
        if (!round->isRoundRunning() || director.getTime() > kRoundSpan) {
            state.PauseTiming();
            round = buildRound(draw, opponents, frame);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = double(allocated) / double(state.iterations());
    // Time spent in frames over the virtual time they stood for: 0.01 = 1 % of the frame budget.
    state.counters["budget_fraction"] = std::chrono::duration<double>(stepping).count()
        / (static_cast<double>(state.iterations()) * kFrame);
    engine::Director::resetInstance();
    UserData::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
}

void BM_RoundFrameNullRenderer(benchmark::State& state)
{
    roundFrame(state, false);
}

void BM_RoundFrameSoftwareRenderer(benchmark::State& state)
{
    roundFrame(state, true);
}

// The same frame drawn at 2400x1080, a wide phone's full resolution.
void BM_RoundFrameSoftwareRenderer2400x1080(benchmark::State& state)
{
    roundFrame(state, true, 30, engine::Size(2400, 1080));
}

void BM_RoundFrameThousandOpponentsNullRenderer(benchmark::State& state)
{
    roundFrame(state, false, 1000);
}

void BM_RoundFrameThousandOpponentsSoftwareRenderer(benchmark::State& state)
{
    roundFrame(state, true, 1000);
}

// A whole round from its first frame to its end, every frame drawn; "times_real_time" is the round's
// virtual length over the wall time it took (the headless speed of tests, autoplay and shots).
void wholeRound(benchmark::State& state, bool draw, int opponents = 30)
{
    engine::Log::setQuiet(true);
    double virtualSeconds = 0;
    std::chrono::steady_clock::duration wall {};
    std::uint64_t allocated = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameScene* round = buildRound(draw, opponents, engine::Size(1136, 640), kFirstSecond);
        engine::Director& director = engine::Director::getInstance();
        const std::uint64_t before = allocations::count();
        while (round->isRoundRunning() && director.getTime() < kRoundSpan) {
            director.step(kFrame);
            ++frames;
        }
        allocated += allocations::count() - before;
        wall += std::chrono::steady_clock::now() - start;
        virtualSeconds += director.getTime();
    }
    state.counters["times_real_time"] = virtualSeconds / std::chrono::duration<double>(wall).count();
    // From the round's first second to its end.
    state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0.0;
    engine::Director::resetInstance();
    UserData::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
}

// Rounds played one after another in one window, as a session plays them, every frame drawn by the
// software renderer. The first round draws each of its texts for the first time; the figures are
// those of the rounds after it, counted from their first second to their end.
void BM_LaterRoundsSoftwareRenderer(benchmark::State& state)
{
    engine::Log::setQuiet(true);
    GameScene* round = buildRound(true);
    // Steps a round to its end; returns the frames it took.
    const auto playOut = [](GameScene* playing) {
        engine::Director& director = engine::Director::getInstance();
        const double end = director.getTime() + kRoundSpan;
        std::uint64_t stepped = 0;
        for (; playing->isRoundRunning() && director.getTime() < end; ++stepped) {
            director.step(kFrame);
        }
        return stepped;
    };
    playOut(round);
    double virtualSeconds = 0;
    std::chrono::steady_clock::duration wall {};
    std::uint64_t allocated = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine::Director& director = engine::Director::getInstance();
        const auto start = std::chrono::steady_clock::now();
        const double began = director.getTime();
        round = startRound(false);
        for (double t = 0; t < 1; t += kFrame) {
            director.step(kFrame);
        }
        const std::uint64_t before = allocations::count();
        frames += playOut(round);
        allocated += allocations::count() - before;
        wall += std::chrono::steady_clock::now() - start;
        virtualSeconds += director.getTime() - began;
    }
    state.counters["times_real_time"] = virtualSeconds / std::chrono::duration<double>(wall).count();
    state.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0.0;
    engine::Director::resetInstance();
    UserData::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
}

void BM_WholeRoundNullRenderer(benchmark::State& state)
{
    wholeRound(state, false);
}

// Whole rounds with more and more opponents (a hotel asking for 3,000 gets the round's cap of 1,000): what
// grows with them beyond their own update shows as a falling multiple of real time.
void BM_WholeRoundOpponentsNullRenderer(benchmark::State& state)
{
    wholeRound(state, false, int(state.range(0)));
}

// The same round drawn by SDL2's software renderer at 1136x640 (`pellamor --headless --draw-every 1`).
void BM_WholeRoundSoftwareRenderer(benchmark::State& state)
{
    wholeRound(state, true);
}

} // namespace

BENCHMARK(BM_RoundFrameNullRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameSoftwareRenderer2400x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameThousandOpponentsNullRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundFrameThousandOpponentsSoftwareRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRoundNullRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRoundOpponentsNullRenderer)
    ->Arg(30)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRoundSoftwareRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterRoundsSoftwareRenderer)->Unit(benchmark::kMillisecond);
