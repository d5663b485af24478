/*
 * Maps each mode name to a function that draws its picture and returns the process's exit code.
 * Most modes go through drawScene(), which takes a SceneShot: it prepares assets and Director,
 * builds the scene, steps it on a virtual clock, captures the last frame and tears down. Builders
 * for the game's screens call gameSetUp() first, because it replaces the Director's services and
 * the design size. Round, meta and assets modes drive their own sequence. The table in all()
 * serves both lookup and the usage text.
 */
#include "ShotModes.h"

#include "AssetsShot.h"
#include "CardSelectShot.h"
#include "DesktopLaunch.h"
#include "FrameShot.h"
#include "GalleryScene.h"
#include "LobbyShot.h"
#include "MetaShot.h"
#include "OffersShot.h"
#include "RoundFlowShot.h"
#include "RoundShot.h"
#include "ShopShot.h"
#include "ShotFolder.h"
#include "ShotHost.h"
#include "SocialShot.h"
#include "StartUpShot.h"

#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SheetCache.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeRandomSource.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "host/NativeHelper.h"

#include <functional>
#include <memory>

namespace {

// Services that stay off the network, the speakers and the player's own store.
std::unique_ptr<engine::Services> offlineServices()
{
    auto services = std::make_unique<engine::Services>();
    services->setAudio(
        std::make_unique<engine::SilentAudioEngine>(engine::SilentAudioEngine::Recording::Nothing));
    // Has no responder of its own; scriptedServer() swaps in a client whose transport the shot can
    // script.
    services->setHttpClient(
        std::make_unique<engine::HttpClient>(std::make_unique<engine::ScriptedHttpTransport>()));
    // A fixed time, so anything derived from the clock looks the same in each run.
    services->setClock(std::make_unique<engine::FakeClock>(1'800'000'000));
    // Never flushed, so nothing is written; a missing file reads as an empty store.
    services->setKeyValueStore(std::make_unique<engine::KeyValueStore>("/nonexistent/pellamor-shot.json"));
    return services;
}

// The game's own design-resolution rule and launch sheets, for the game's screens.
void gameSetUp(engine::Director& director, const ShotRequest& request)
{
    // Static because NativeHelper is given its address and the host has to outlive this call.
    static ShotHost host;
    // Must come first: the lines below hand out references and a pointer to these services, which
    // would go stale if the services were replaced afterwards.
    director.setServices(offlineServices());
    NativeHelper::setHost(&host);
    NativeHelper::setServices(&director.services());
    DesktopLaunch::useAssets(director.services(), DesktopLaunch::assetFolder());
    // Derived from the frame size that shotDirector() has set, and replaces its base resolution of
    // 1136x640.
    const engine::Size design = GameApp::designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    if (request.safeArea) {
        director.setSafeArea(*request.safeArea);
    }
    // Loaded after useAssets(), so that the sheet is looked up with the asset folder in place.
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
}

// The game's set-up with a scripted server the shot answers itself; the transport, for the builder.
engine::ScriptedHttpTransport& scriptedServer(engine::Director& director, const ShotRequest& request)
{
    // Runs first because it installs new services; a client set earlier would be lost with the old
    // ones.
    gameSetUp(director, request);
    auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
    // Taken before the pointer is moved away. The transport stays at the same heap address, owned
    // by the new client, so the reference is good only while that client exists.
    engine::ScriptedHttpTransport& transport = *scripted;
    director.services().setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
    return transport;
}

// The asset search path and the two game sheets every drawn mode uses, for the shot's length.
class ShotAssets {
public:
    ShotAssets()
    {
        // The order matters: the search path, then the locator that uses it, then the sheets that
        // are found through it.
        files_.addSearchPath(DesktopLaunch::assetFolder());
        engine::AssetLocator::setFileSystem(&files_);
        engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
        engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");
    }
    // Clears the locator's pointer before files_ is destroyed, so it is never left pointing at a
    // dead object.
    ~ShotAssets() { engine::AssetLocator::setFileSystem(nullptr); }
    ShotAssets(const ShotAssets&) = delete;
    ShotAssets& operator=(const ShotAssets&) = delete;

private:
    engine::FileSystem files_;
};

// The Director at the request's frame size with the base design resolution.
engine::Director& shotDirector(const ShotRequest& request)
{
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(request.size);
    // The gallery keeps this resolution; modes that call gameSetUp() replace it with one of the
    // frame's shape.
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);
    return director;
}

// Turns the result into an exit code, 0 for a written picture and 1 otherwise, and logs only a
// success.
int written(bool saved, const ShotRequest& request)
{
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%dx%d)", request.out.c_str(),
            static_cast<int>(request.size.width), static_cast<int>(request.size.height));
    }
    return saved ? 0 : 1;
}

// How a scene mode is drawn: its scene, how long it settles, and what happens after its first frame.
struct SceneShot {
    // Receives the Director so that it can install services before creating the scene; a null
    // result makes the shot fail.
    std::function<engine::RefPtr<engine::Scene>(engine::Director&, const ShotRequest&)> build;
    std::function<double(const std::string& mode)> settleSeconds;
    // May be empty when a mode has nothing to do at that point.
    std::function<void(const std::string& mode, engine::Scene& scene)> afterFirstFrame;
};

// Runs the scene for its settling time on the virtual clock and writes its last frame.
int drawScene(const ShotRequest& request, const SceneShot& shot)
{
    // Declared first so that it is destroyed last, after the teardown and after the scene
    // reference is released.
    ShotAssets assets;
    engine::Director& director = shotDirector(request);
    engine::RefPtr<engine::Scene> scene = shot.build(director, request);
    if (!scene) {
        return 1;
    }
    director.runFirstScene(scene);
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 2.2 seconds give 132 frames, 12 / 60.0 gives 12.
    const int frames = static_cast<int>(shot.settleSeconds(request.mode) * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        director.step(1.0 / 60.0);
        // Called once, after the first step and before the second; a settling time of zero frames
        // would skip it.
        if (i == 0 && shot.afterFirstFrame) {
            shot.afterFirstFrame(request.mode, *scene);
        }
    }
    // Captured before the teardown, while the Director still has its running scene.
    const bool saved = engine::Screenshot::captureRunningScene(request.out.c_str());
    DesktopLaunch::tearDown();
    return written(saved, request);
}

// A fixed settling time: a few frames so the sparkles have flown out, or two thirds of a second so
// a popup has popped in.
std::function<double(const std::string&)> settle(double seconds)
{
    return [seconds](const std::string&) {
        return seconds;
    };
}

int gallery(const ShotRequest& request)
{
    // The builder holds a reference to this local source, which works because drawScene() finishes
    // the whole shot before returning. The fixed seed keeps the gallery repeatable.
    engine::FakeRandomSource random(7);
    return drawScene(request,
        { [&random](engine::Director&, const ShotRequest&) { return GalleryScene::create(random); },
            settle(12 / 60.0), nullptr });
}

int frame(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             // Done inside the builder, since drawScene() has set the frame size by then and the
             // scene does not exist yet.
             gameSetUp(director, r);
             return FrameShot::create();
         },
            settle(40 / 60.0), nullptr });
}

int round(const ShotRequest& request)
{
    ShotAssets assets;
    // RoundShot sets up and resets the Director itself, so this mode needs only the assets around
    // it.
    const bool saved = RoundShot::render(request.out.c_str(), static_cast<int>(request.size.width),
        static_cast<int>(request.size.height), request.safeArea, request.mode == "roundstart");
    return written(saved, request);
}

int shop(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             gameSetUp(director, r);
             return ShopShot::scene(r.tab);
         },
            settle(40 / 60.0), nullptr });
}

// The offers and the social popup read their pictures from a writable folder of the shot's own.
int offers(const ShotRequest& request)
{
    // Outlives the whole of drawScene(), so the pictures stay readable until the capture is done;
    // the folder is removed on return.
    ShotFolder folder;
    return drawScene(request,
        { [&folder](engine::Director& director, const ShotRequest& r) {
             gameSetUp(director, r);
             // Has to follow gameSetUp(), which installs the services whose file system is changed
             // here.
             director.services().fileSystem().setWritablePath(folder.path());
             return r.mode == "social" ? SocialShot::scene(r.tab) : OffersShot::create(r.mode);
         },
            settle(40 / 60.0), nullptr });
}

int roundFlow(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             // scriptedServer() is evaluated as an argument, so the set-up is complete before
             // create() starts.
             return RoundFlowShot::create(r.mode, scriptedServer(director, r));
         },
            RoundFlowShot::settleSeconds, nullptr });
}

int cardSelect(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             return CardSelectShot::create(r.mode, scriptedServer(director, r));
         },
            CardSelectShot::settleSeconds, CardSelectShot::afterFirstFrame });
}

int startUp(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             return StartUpShot::create(r.mode, scriptedServer(director, r));
         },
            StartUpShot::settleSeconds, StartUpShot::afterFirstFrame });
}

int lobby(const ShotRequest& request)
{
    return drawScene(request,
        { [](engine::Director& director, const ShotRequest& r) {
             gameSetUp(director, r);
             return LobbyShot::create(r.mode);
         },
            LobbyShot::settleSeconds, nullptr });
}

// The settings and the tutorial play their own steps before the picture.
int meta(const ShotRequest& request)
{
    ShotAssets assets;
    engine::Director& director = shotDirector(request);
    gameSetUp(director, request);
    // MetaShot runs its scene and its frames itself, so drawScene() is not used here. If the run
    // fails, the capture is skipped and the shot reports failure, but the teardown still happens.
    const bool saved = MetaShot::run(request.mode, director)
        && engine::Screenshot::captureRunningScene(request.out.c_str());
    DesktopLaunch::tearDown();
    return written(saved, request);
}

int assets(const ShotRequest& request)
{
    // Only the width is passed on: a request of 1600x900 gives 1600, and without a size it is
    // 2400.
    return AssetsShot::render(request.out, request.sizeGiven ? static_cast<int>(request.size.width) : 2400)
        ? 0
        : 1;
}

} // namespace

const std::vector<ShotMode>& ShotModes::all()
{
    // Built once and kept for the program's life, so the pointers find() returns stay valid. Each
    // row holds the names, the highest tab character (0 for modes without tabs), a usage line and
    // the function. An empty usage line means that another row's line already lists the mode, as
    // gallery's does for frame and round.
    static const std::vector<ShotMode> modes = {
        { { "gallery" }, 0, "pellamor-shot gallery|frame|round|roundstart OUT.png [WIDTHxHEIGHT]", gallery },
        { { "frame" }, 0, "", frame },
        { { "round", "roundstart" }, 0, "", round },
        { { "shop" }, '4', "pellamor-shot shop 1|2|3|4 OUT.png [WIDTHxHEIGHT]", shop },
        { { "social" }, '3', "pellamor-shot social 1|2|3 OUT.png [WIDTHxHEIGHT]", offers },
        { { "event", "promotion", "connect" }, 0,
            "pellamor-shot event|promotion|connect OUT.png [WIDTHxHEIGHT]", offers },
        { { "summary", "rewards", "levelup", "collection" }, 0,
            "pellamor-shot summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]", roundFlow },
        { { "cards", "countdown" }, 0, "pellamor-shot cards|countdown OUT.png [WIDTHxHEIGHT]", cardSelect },
        { { "loading", "login", "reward" }, 0, "pellamor-shot loading|login|reward OUT.png [WIDTHxHEIGHT]",
            startUp },
        { { "lobby1", "lobby30", "dailybonus", "tutorialoffer" }, 0,
            "pellamor-shot lobby1|lobby30|dailybonus|tutorialoffer OUT.png [WIDTHxHEIGHT]", lobby },
        { { "settings", "settings-facebook", "restore", "restore-invalid", "delete", "delete-failed" }, 0,
            "pellamor-shot settings|settings-facebook|restore|restore-invalid|delete|delete-failed OUT.png "
            "[WIDTHxHEIGHT]",
            meta },
        { { "tutorial0", "tutorial1", "tutorial2", "tutorial3", "tutorial4", "tutorial5", "tutorial6",
              "tutorial8" },
            0, "pellamor-shot tutorial0|1|2|3|4|5|6|8 OUT.png [WIDTHxHEIGHT]", meta },
        { { "assets" }, 0, "pellamor-shot assets OUT.png [WIDTHxHEIGHT]", assets },
    };
    return modes;
}

// Names must match exactly, and the first match wins. An unknown mode gives null, which the caller
// has to check.
const ShotMode* ShotModes::find(const std::string& mode)
{
    for (const ShotMode& entry : all()) {
        for (const std::string& name : entry.names) {
            if (name == mode) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::string ShotModes::usage()
{
    std::string text;
    for (const ShotMode& entry : all()) {
        if (*entry.usage) {
            // The first line gets the "usage: " prefix, the later ones seven spaces, so the
            // commands line up.
            text += (text.empty() ? "usage: " : "       ") + std::string(entry.usage) + "\n";
        }
    }
    return text
        + "options: --safe-inset L,T,R,B  pixels a notch or rounded corners take from each edge\n"
          "         --help                this text\n";
}
