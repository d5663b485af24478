#pragma once

#include "GameStateGuard.h"

#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "compose/ScreenComposition.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/SheetCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeRandomSource.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/ScriptedHttpTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace screentest {

/// The moment the fake clock starts at.
inline constexpr std::time_t kStart = 1'800'000'000;

/// A headless Director at one frame size with fake services: silent audio, a scripted HTTP transport,
/// a fake clock and random source, a key-value store and writable directory in a temporary folder,
/// and the asset pack with the launch sheets loaded. Every engine log line is kept.
class ScreenHarness {
public:
    explicit ScreenHarness(
        engine::Size frame = { 1136, 640 }, engine::Size design = {}, double stepSeconds = 1.0 / 60.0)
        : driver(frame, design, stepSeconds)
    {
        // The status panel is built for the frame of the run that first shows it.
        StatusPanel::resetShared();
        // The game's own screens around the one under test, as the launch installs them.
        ScreenRegistry::setComposition(&ScreenComposition::install);
        std::string pattern = (std::filesystem::temp_directory_path() / "pellamor-screen-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            directory = pattern;
        }
        auto services = std::make_unique<engine::Services>();
        services->fileSystem().setWritablePath(directory);
        services->fileSystem().addSearchPath(PELLAMOR_ASSET_DIR);
        auto silent = std::make_unique<engine::SilentAudioEngine>();
        audio = silent.get();
        services->setAudio(std::move(silent));
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        transport = scripted.get();
        services->setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
        auto fakeClock = std::make_unique<engine::FakeClock>(kStart);
        clock = fakeClock.get();
        services->setClock(std::move(fakeClock));
        auto fakeRandom = std::make_unique<engine::FakeRandomSource>(5);
        random = fakeRandom.get();
        services->setRandom(std::move(fakeRandom));
        services->setKeyValueStore(std::make_unique<engine::KeyValueStore>(directory + "/keyvalues.json"));
        engine::AssetLocator::setFileSystem(&services->fileSystem());
        driver.director().setServices(std::move(services));
        engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");
        engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
        engine::Log::setQuiet(true);
        engine::Log::setSink([](const std::string& line,
                                 void* self) { static_cast<ScreenHarness*>(self)->logged.push_back(line); },
            this);
    }

    ~ScreenHarness()
    {
        StatusPanel::resetShared();
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
        engine::SheetCache::shared().clear();
        engine::TextureCache::shared().clear();
        engine::AssetLocator::setFileSystem(nullptr);
        engine::AssetLocator::resetReports();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    /// The services the Director hands out.
    engine::Services& services() const { return driver.director().services(); }
    /// The key-value store of the run.
    engine::KeyValueStore& store() const { return services().keyValueStore(); }

    /// Whether some log line contains this text.
    bool logContains(const std::string& text) const
    {
        for (const std::string& line : logged) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// Puts the game's global state back when the harness goes (declared first: it goes last).
    GameStateGuard guard;
    engine::HeadlessDriver driver;
    std::string directory;
    engine::SilentAudioEngine* audio = nullptr;
    engine::ScriptedHttpTransport* transport = nullptr;
    engine::FakeClock* clock = nullptr;
    engine::FakeRandomSource* random = nullptr;
    std::vector<std::string> logged;
};

/// Paths of the effects played so far, oldest first.
inline std::vector<std::string> effectsPlayed(const engine::SilentAudioEngine& audio)
{
    std::vector<std::string> paths;
    for (const auto& call : audio.calls()) {
        if (call.name == "playEffect") {
            paths.push_back(call.path);
        }
    }
    return paths;
}

} // namespace screentest
