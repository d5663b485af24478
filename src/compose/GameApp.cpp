/*
 * Wires the engine, its services and the host helpers together in launch, runs the first scene,
 * and takes that wiring down in the destructor. framePump_ ties the two: a value other than 0
 * means launch added a pump, and only then does the destructor undo the host wiring. The
 * background and foreground methods act on the loop and the sound alone.
 */
#include "compose/GameApp.h"

#include "PellamorSettings.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileSystem.h"

#include "app/ProtocolLogBridge.h"
#include "app/ScreenRegistry.h"
#include "compose/ScreenComposition.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/SheetCache.h"
#include "host/NativeHelper.h"

#include <memory>

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr const char* kLaunchSheets[] = { "images/Pack/loading.plist", "images/Pack/Popup.plist" };
constexpr const char* kLaunchEffects[] = { "sounds/buy_success.mp3", "sounds/click.mp3",
    "sounds/open_chest.mp3", "sounds/ranked.mp3", "sounds/card_select.mp3" };

} // namespace

engine::Size GameApp::designSizeFor(const engine::Size& frame)
{
    // A frame without a positive size has no usable ratio, and a height of 0 would be a divisor
    // below.
    if (frame.width <= 0 || frame.height <= 0) {
        return { kBaseWidth, kBaseHeight };
    }
    const float ratio = frame.width / frame.height;
    // A 2400 x 1080 frame has a ratio of about 2.22, above 1.775, and gets about 1422 x 640; a
    // 1024 x 768 frame falls through and gets 1136 x 852.
    if (ratio > kBaseWidth / kBaseHeight) {
        return { ratio * kBaseHeight, kBaseHeight };
    }
    return { kBaseWidth, frame.height / frame.width * kBaseWidth };
}

GameApp::~GameApp()
{
    engine::Director& director = engine::Director::getInstance();
    if (framePump_ != 0) {
        director.removeFramePump(framePump_);
        NativeHelper::setServices(nullptr);
        ProtocolLogBridge::uninstall();
    }
    // Audio is shut down even if launch never ran, as long as the Director has services.
    if (director.hasServices()) {
        // The real engine closes the audio device as it goes; the null one takes its place.
        director.services().audio().stopMusic();
        director.services().audio().stopAllEffects();
        director.services().setAudio(std::make_unique<engine::SilentAudioEngine>());
    }
}

void GameApp::applyServiceDefaults(engine::Services& services)
{
    engine::FileSystem& files = services.fileSystem();
    if (!files.hasWritablePath()) {
        files.setWritablePath(engine::FileSystem::defaultWritablePath(kDataFolder));
    }
    engine::HttpClient& client = services.httpClient();
    if (client.caFile().empty()) {
        client.setCaFile(pellamor::settings::kCaFile);
    }
}

bool GameApp::launch()
{
    engine::Director& director = engine::Director::getInstance();
    applyServiceDefaults(director.services());
    // Must come before the loading scene is requested below, because ScreenComposition::install
    // fills that entry.
    ScreenRegistry::setComposition(&ScreenComposition::install);
    director.setFrameInterval(kFrameInterval);
    const engine::Size design = designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);

    NativeHelper::setServices(&director.services());
    // A repeated launch keeps its pump; a second one would be lost to the destructor, which
    // removes a single id.
    if (framePump_ == 0) {
        // Host answers from other threads (store, Facebook, permissions, the device turning) run at
        // the start of the next frame, on the main thread.
        framePump_ = director.addFramePump([] { NativeHelper::mainThreadQueue().drain(); });
    }
    ProtocolLogBridge::install();

    for (const char* sheet : kLaunchSheets) {
        engine::SheetCache::shared().loadSheet(sheet);
    }
    for (const char* effect : kLaunchEffects) {
        director.services().audio().preloadEffect(effect);
    }

    auto scene = ScreenRegistry::scenes().loading(true);
    // On this path the wiring above stays in place until the destructor runs.
    if (!scene) {
        engine::Log::line("GameApp: the first scene could not be built");
        return false;
    }
    director.runFirstScene(scene);
    return true;
}

void GameApp::enterBackground()
{
    engine::Director& director = engine::Director::getInstance();
    director.pauseLoop();
    director.services().audio().pauseMusic();
    director.services().audio().pauseAllEffects();
}

void GameApp::enterForeground()
{
    // Mirrors enterBackground, so anything newly paused there needs its resume here.
    engine::Director& director = engine::Director::getInstance();
    director.resumeLoop();
    director.services().audio().resumeMusic();
    director.services().audio().resumeAllEffects();
}
