// The launch of the game against the reference server on loopback over HTTPS, in wall time: from
// GameApp::launch to the first frame, and from GameApp::launch through the server check, the login
// choice, a guest login and the start-up reward check to the lobby. The ratio of the two tells how
// much of the way to the lobby is the server's.

#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/SheetCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

ServerHarness& server()
{
    static ServerHarness running([](ServerConfig& config) {
        config.threads = 8;
        config.startupRewards.clear();
    });
    return running;
}

// One run of the game: a headless Director with real services (libcurl trusting the test CA, a
// writable directory of its own), the desktop host, and the application.
class GameRun {
public:
    explicit GameRun(const std::string& folder)
    {
        auto services = std::make_unique<engine::Services>();
        services->fileSystem().setWritablePath(folder);
        services->fileSystem().addSearchPath(PELLAMOR_ASSET_DIR);
        services->setAudio(
            std::make_unique<engine::SilentAudioEngine>(engine::SilentAudioEngine::Recording::Nothing));
        services->setKeyValueStore(std::make_unique<engine::KeyValueStore>(folder + "/keyvalues.json"));
        services->httpClient().setCaFile(TestCertificates::get().caFile);
        engine::AssetLocator::setFileSystem(&services->fileSystem());
        driver.director().setServices(std::move(services));
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server().clientPort()) + "/Pellamor");
        host.emplace(driver.director().services());
        NativeHelper::setHost(&*host);
        NativeHelper::setServices(&driver.director().services());
        driver.director().addFramePump([] { NativeHelper::mainThreadQueue().drain(); });
    }

    ~GameRun()
    {
        driver.director().services().httpClient().shutDown();
        app.reset();
        NativeHelper::reset();
        UserData::resetInstance();
        ServerUrl::reset();
        engine::SheetCache::shared().clear();
        engine::TextureCache::shared().clear();
        engine::AssetLocator::setFileSystem(nullptr);
    }

    // Frames until the condition holds (a frame every millisecond of wall time, at most 10 s).
    template <typename Condition> bool runUntil(Condition done)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            driver.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool inLobby() const
    {
        engine::Scene* scene = driver.scene();
        // The game's own lobby, as the launch's registry opens it.
        return scene && scene->getChildCount()
            && dynamic_cast<MainScene*>(scene->getChildren().front().get()) != nullptr;
    }

    engine::HeadlessDriver driver;
    std::optional<DesktopHost> host;
    std::optional<GameApp> app;
};

std::string dataFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/pellamor-startup-bench-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
}

void BM_LaunchToFirstFrame(benchmark::State& state)
{
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        GameRun run(dataFolder());
        const auto start = Clock::now();
        run.app.emplace();
        run.app->launch();
        run.driver.advanceFrames(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaunchToLobby(benchmark::State& state)
{
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        GameRun run(dataFolder());
        const auto start = Clock::now();
        run.app.emplace();
        run.app->launch();
        const bool choice = run.runUntil([&] { return run.driver.find("guest") != nullptr; });
        const bool lobby = choice && run.driver.tap("guest") && run.runUntil([&] { return run.inLobby(); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!lobby) {
            state.SkipWithError("the lobby did not open");
            break;
        }
    }
}
BENCHMARK(BM_LaunchToLobby)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
