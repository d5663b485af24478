// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]   every widget kind
//   pellamor-shot frame OUT.png [WIDTHxHEIGHT]     the status panel with the connection alert over it
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "FrameShot.h"
#include "GalleryScene.h"

#include "DesktopLaunch.h"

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

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage = "usage: pellamor-shot gallery|frame OUT.png [WIDTHxHEIGHT]\n";

// Services that stay off the network, the speakers and the player's own store.
std::unique_ptr<engine::Services> offlineServices()
{
    auto services = std::make_unique<engine::Services>();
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
    director.setServices(offlineServices());
    DesktopLaunch::useAssets(director.services(), assets);
    const engine::Size design = GameApp::designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
    return FrameShot::create();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || argc > 4 || (mode != "gallery" && mode != "frame")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::optional<engine::Size> size
        = argc == 4 ? DesktopLaunch::parseSize(argv[3]) : engine::Size(1136, 640);
    if (!size) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    engine::FileSystem files;
    files.addSearchPath(DesktopLaunch::assetFolder());
    engine::AssetLocator::setFileSystem(&files);
    engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");

    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(*size);
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);

    engine::FakeRandomSource random(7);
    engine::RefPtr<engine::Scene> scene
        = mode == "frame" ? frameScene(director, DesktopLaunch::assetFolder()) : GalleryScene::create(random);
    if (!scene) {
        return 1;
    }
    director.runFirstScene(scene);
    // A few frames so the sparkles have flown out; half a second so a popup has popped in.
    for (int i = 0; i < (mode == "frame" ? 40 : 12); ++i) {
        director.step(1.0 / 60.0);
    }
    bool saved = engine::Screenshot::captureRunningScene(argv[2]);
    DesktopLaunch::tearDown();
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%gx%g)", argv[2], size->width, size->height);
    }
    return saved ? 0 : 1;
}
