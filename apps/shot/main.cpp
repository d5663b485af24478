// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]   every widget kind
//   pellamor-shot frame OUT.png [WIDTHxHEIGHT]     the status panel with the connection alert over it
//   pellamor-shot round OUT.png [WIDTHxHEIGHT]     a round: four cards, a bingo and a freeze
//   pellamor-shot summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]   the popups after a round
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "FrameShot.h"
#include "GalleryScene.h"
#include "RoundFlowShot.h"
#include "RoundShot.h"

#include "app/GameApp.h"
#include "engine/AssetLocator.h"
#include "engine/Director.h"
#include "engine/FakeClock.h"
#include "engine/FakeRandomSource.h"
#include "engine/FileSystem.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/ScriptedHttpTransport.h"
#include "engine/Services.h"
#include "engine/SheetCache.h"
#include "engine/SilentAudioEngine.h"
#include "protocol/UserData.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char* kUsage
    = "usage: pellamor-shot gallery|frame|round|summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]\n";

std::string assetFolder()
{
    if (const char* env = std::getenv("PELLAMOR_ASSET_DIR"); env && *env) {
        return env;
    }
#ifdef PELLAMOR_ASSET_DIR
    return PELLAMOR_ASSET_DIR;
#else
    return ".";
#endif
}

bool parseSize(const std::string& text, int& width, int& height)
{
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 && x == 'x' && width > 0
        && height > 0 && width <= 8192 && height <= 8192;
}

// Services that stay off the network, the speakers and the player's own store.
std::unique_ptr<engine::Services> offlineServices(const std::string& assets)
{
    auto services = std::make_unique<engine::Services>();
    services->fileSystem().addSearchPath(assets);
    services->setAudio(std::make_unique<engine::SilentAudioEngine>());
    services->setHttpClient(
        std::make_unique<engine::HttpClient>(std::make_unique<engine::ScriptedHttpTransport>()));
    services->setClock(std::make_unique<engine::FakeClock>(1'800'000'000));
    // Never flushed, so nothing is written; a missing file reads as an empty store.
    services->setKeyValueStore(std::make_unique<engine::KeyValueStore>("/nonexistent/pellamor-shot.json"));
    return services;
}

// The frame mode: the game's own design-resolution rule and launch sheets.
engine::RefPtr<engine::Scene> frameScene(engine::Director& director, const std::string& assets)
{
    director.setServices(offlineServices(assets));
    engine::AssetLocator::setFileSystem(&director.services().fileSystem());
    const engine::Size design = GameApp::designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
    return FrameShot::create();
}

// The popups after a round: offline services whose requests are answered by the shot itself.
engine::RefPtr<engine::Scene> roundFlowScene(
    engine::Director& director, const std::string& assets, const std::string& mode)
{
    auto services = offlineServices(assets);
    auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
    engine::ScriptedHttpTransport& transport = *scripted;
    services->setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
    director.setServices(std::move(services));
    engine::AssetLocator::setFileSystem(&director.services().fileSystem());
    const engine::Size design = GameApp::designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
    return RoundFlowShot::create(mode, transport);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || argc > 4
        || (mode != "gallery" && mode != "frame" && mode != "round" && !RoundFlowShot::isMode(mode))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int width = 1136;
    int height = 640;
    if (argc == 4 && !parseSize(argv[3], width, height)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    engine::FileSystem files;
    files.addSearchPath(assetFolder());
    engine::AssetLocator::setFileSystem(&files);
    engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");

    if (mode == "round") {
        const bool written = RoundShot::render(argv[2], width, height);
        engine::AssetLocator::setFileSystem(nullptr);
        if (written) {
            engine::Log::print("pellamor-shot: wrote %s (%dx%d)", argv[2], width, height);
        }
        return written ? 0 : 1;
    }

    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);

    engine::FakeRandomSource random(7);
    engine::RefPtr<engine::Scene> scene = mode == "frame" ? frameScene(director, assetFolder())
        : RoundFlowShot::isMode(mode)                     ? roundFlowScene(director, assetFolder(), mode)
                                                          : GalleryScene::create(random);
    if (!scene) {
        return 1;
    }
    director.runFirstScene(scene);
    // A few frames so the sparkles have flown out; half a second so a popup has popped in.
    const double settle = RoundFlowShot::isMode(mode) ? RoundFlowShot::settleSeconds(mode)
        : mode == "frame"                             ? 40 / 60.0
                                                      : 12 / 60.0;
    for (int i = 0; i < static_cast<int>(settle * 60 + 0.5); ++i) {
        director.step(1.0 / 60.0);
    }
    bool saved = engine::Screenshot::captureRunningScene(argv[2]);
    UserData::resetInstance();
    engine::Director::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%dx%d)", argv[2], width, height);
    }
    return saved ? 0 : 1;
}
