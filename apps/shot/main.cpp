// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]   every widget kind
//   pellamor-shot frame OUT.png [WIDTHxHEIGHT]     the status panel with the connection alert over it
//   pellamor-shot round OUT.png [WIDTHxHEIGHT]     a round: four cards, a bingo and a freeze
//   pellamor-shot shop TAB OUT.png [WIDTHxHEIGHT]  the shop on tab 1 to 4 (Power Items, Coins, Bingo
//                                                  Chips, Keys)
//   pellamor-shot summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]   the popups after a round
//   pellamor-shot event|promotion|connect OUT.png [WIDTHxHEIGHT]  the lobby's offers and the Facebook
//                                                  sign-in offer
//   pellamor-shot social TAB OUT.png [WIDTHxHEIGHT]  the social popup on tab 1 to 3 (Friends, Invite,
//                                                  Inbox)
//   pellamor-shot loading|login|reward OUT.png [WIDTHxHEIGHT]   the start-up: the loading screen, the
//                                                  login choice, the start-up reward offer
//   pellamor-shot lobby1|lobby30|dailybonus|tutorialoffer OUT.png [WIDTHxHEIGHT]   the lobby of a level 1
//                                                  and a level 30 player, the Daily Bonus popup, the
//                                                  tutorial offer
//   pellamor-shot settings|settings-facebook|restore|restore-invalid|delete|delete-failed OUT.png
//                [WIDTHxHEIGHT]                    the settings popup (a guest; a linked player), its
//                                                  two dialogs and their failure popups
//   pellamor-shot tutorial0|1|2|3|4|8 OUT.png [WIDTHxHEIGHT]   the tutorial at a script step
//   pellamor-shot assets OUT.png [WIDTHxHEIGHT]    the contact sheet of every picture in the pack (WIDTH
//                                                  wide, as tall as needed); fails on a missing or
//                                                  empty picture
//
// Options, before or after the mode:
//   --safe-inset L,T,R,B   pixels a notch or rounded corners take from each edge, as the game takes it
//   --help                 this usage on standard output
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "AssetsShot.h"
#include "FrameShot.h"
#include "GalleryScene.h"
#include "LobbyShot.h"
#include "MetaShot.h"
#include "OffersShot.h"
#include "RoundFlowShot.h"
#include "RoundShot.h"
#include "ShopShot.h"
#include "SocialShot.h"
#include "StartUpShot.h"
#include "app/ScreenRegistry.h"
#include "compose/ScreenComposition.h"

#include "DesktopLaunch.h"
#include "SafeInset.h"

#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kUsage
    = "usage: pellamor-shot gallery|frame|round OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot shop 1|2|3|4 OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot social 1|2|3 OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot event|promotion|connect OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot loading|login|reward OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot lobby1|lobby30|dailybonus|tutorialoffer OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot settings|settings-facebook|restore|restore-invalid|delete|delete-failed OUT.png "
      "[WIDTHxHEIGHT]\n"
      "       pellamor-shot tutorial0|1|2|3|4|8 OUT.png [WIDTHxHEIGHT]\n"
      "       pellamor-shot assets OUT.png [WIDTHxHEIGHT]\n"
      "options: --safe-inset L,T,R,B  pixels a notch or rounded corners take from each edge\n"
      "         --help                this text\n";

// The safe area of the frame the shot draws, from --safe-inset (nothing: the whole frame).
std::optional<engine::Rect> shotSafeArea;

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

// The game's own design-resolution rule and launch sheets, for the frame and the shop.
void gameSetUp(engine::Director& director, const std::string& assets)
{
    director.setServices(offlineServices());
    DesktopLaunch::useAssets(director.services(), assets);
    const engine::Size design = GameApp::designSizeFor(director.getFrameSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    if (shotSafeArea) {
        director.setSafeArea(*shotSafeArea);
    }
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");
}

// The popups after a round: the game's set-up, with requests answered by the shot itself.
engine::RefPtr<engine::Scene> roundFlowScene(
    engine::Director& director, const std::string& assets, const std::string& mode)
{
    gameSetUp(director, assets);
    auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
    engine::ScriptedHttpTransport& transport = *scripted;
    director.services().setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
    return RoundFlowShot::create(mode, transport);
}

// The start-up: the game's set-up, with the server answered by the shot itself.
engine::RefPtr<engine::Scene> startUpScene(
    engine::Director& director, const std::string& assets, const std::string& mode)
{
    gameSetUp(director, assets);
    auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
    engine::ScriptedHttpTransport& transport = *scripted;
    director.services().setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
    return StartUpShot::create(mode, transport);
}

// A tab from its argument: "1" to the last tab.
bool parseTab(const std::string& text, char last, int& tab)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > last) {
        return false;
    }
    tab = text[0] - '0';
    return true;
}

// A writable directory of the shot's own (the offers and the social popup read pictures from it),
// removed when the shot ends.
class ShotFolder {
public:
    ShotFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellamor-shot-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern + "/";
        }
    }
    ~ShotFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv)
{
    // The game's own screens behind every hand-over, as the launch installs them.
    ScreenRegistry::setComposition(&ScreenComposition::install);
    // The options come out of the argument list; the mode and its arguments stay in place.
    std::vector<char*> kept { argv[0] };
    std::optional<SafeInset> inset;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--safe-inset") {
            inset = i + 1 < argc ? SafeInset::parse(argv[++i]) : std::nullopt;
            if (!inset) {
                std::fputs("pellamor-shot: --safe-inset wants four pixel distances L,T,R,B\n", stderr);
                return 2;
            }
            continue;
        }
        kept.push_back(argv[i]);
    }
    argc = static_cast<int>(kept.size());
    argv = kept.data();
    const std::string mode = argc > 1 ? argv[1] : "";
    // The shop and the social popup take their tab before the output file.
    const int shift = mode == "shop" || mode == "social" ? 1 : 0;
    int tab = 0;
    const bool known = mode == "gallery" || mode == "frame" || mode == "round" || mode == "shop"
        || mode == "social" || RoundFlowShot::isMode(mode) || OffersShot::isMode(mode)
        || StartUpShot::isMode(mode) || LobbyShot::isMode(mode) || MetaShot::isMode(mode) || mode == "assets";
    if (argc < 3 + shift || argc > 4 + shift || !known
        || (shift && !parseTab(argv[2], mode == "shop" ? '4' : '3', tab))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* out = argv[2 + shift];
    const std::optional<engine::Size> size
        = argc == 4 + shift ? DesktopLaunch::parseSize(argv[3 + shift]) : engine::Size(1136, 640);
    if (!size) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int width = static_cast<int>(size->width);
    const int height = static_cast<int>(size->height);
    if (inset) {
        shotSafeArea = inset->safeArea(*size);
    }

    if (mode == "assets") {
        return AssetsShot::render(out, argc == 4 ? width : 2400) ? 0 : 1;
    }

    engine::FileSystem files;
    files.addSearchPath(DesktopLaunch::assetFolder());
    engine::AssetLocator::setFileSystem(&files);
    engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");

    if (mode == "round") {
        const bool written = RoundShot::render(argv[2], width, height, shotSafeArea);
        engine::AssetLocator::setFileSystem(nullptr);
        if (written) {
            engine::Log::print("pellamor-shot: wrote %s (%dx%d)", argv[2], width, height);
        }
        return written ? 0 : 1;
    }

    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(*size);
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);

    if (MetaShot::isMode(mode)) {
        gameSetUp(director, DesktopLaunch::assetFolder());
        const bool saved = MetaShot::run(mode, director) && engine::Screenshot::captureRunningScene(out);
        DesktopLaunch::tearDown();
        if (saved) {
            engine::Log::print("pellamor-shot: wrote %s (%dx%d)", out, width, height);
        }
        return saved ? 0 : 1;
    }

    engine::FakeRandomSource random(7);
    ShotFolder folder;
    engine::RefPtr<engine::Scene> scene;
    if (mode == "gallery") {
        scene = GalleryScene::create(random);
    } else if (RoundFlowShot::isMode(mode)) {
        scene = roundFlowScene(director, DesktopLaunch::assetFolder(), mode);
    } else if (StartUpShot::isMode(mode)) {
        scene = startUpScene(director, DesktopLaunch::assetFolder(), mode);
    } else if (LobbyShot::isMode(mode)) {
        gameSetUp(director, DesktopLaunch::assetFolder());
        scene = LobbyShot::create(mode);
    } else if (mode == "social" || OffersShot::isMode(mode)) {
        gameSetUp(director, DesktopLaunch::assetFolder());
        director.services().fileSystem().setWritablePath(folder.path());
        scene = mode == "social" ? SocialShot::scene(tab) : OffersShot::create(mode);
    } else {
        gameSetUp(director, DesktopLaunch::assetFolder());
        scene = mode == "frame" ? FrameShot::create() : ShopShot::scene(tab);
    }
    if (!scene) {
        return 1;
    }
    director.runFirstScene(scene);
    // A few frames so the sparkles have flown out; half a second so a popup has popped in.
    const int frames = RoundFlowShot::isMode(mode)
        ? static_cast<int>(RoundFlowShot::settleSeconds(mode) * 60 + 0.5)
        : StartUpShot::isMode(mode) ? static_cast<int>(StartUpShot::settleSeconds(mode) * 60 + 0.5)
        : LobbyShot::isMode(mode)   ? static_cast<int>(LobbyShot::settleSeconds(mode) * 60 + 0.5)
        : mode == "gallery"         ? 12
                                    : 40;
    for (int i = 0; i < frames; ++i) {
        director.step(1.0 / 60.0);
        if (i == 0 && StartUpShot::isMode(mode)) {
            StartUpShot::afterFirstFrame(mode, *scene);
        }
    }
    bool saved = engine::Screenshot::captureRunningScene(out);
    DesktopLaunch::tearDown();
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%dx%d)", out, width, height);
    }
    return saved ? 0 : 1;
}
