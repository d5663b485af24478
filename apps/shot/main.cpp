// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]
//   pellamor-shot shop TAB OUT.png [WIDTHxHEIGHT]     (TAB 1 to 4: Power Items, Coins, Bingo Chips, Keys)
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "GalleryScene.h"
#include "ShopShot.h"

#include "engine/AssetLocator.h"
#include "engine/Director.h"
#include "engine/FakeRandomSource.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/SheetCache.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUsage = "usage: pellamor-shot gallery OUT.png [WIDTHxHEIGHT]\n"
                                "       pellamor-shot shop TAB OUT.png [WIDTHxHEIGHT]\n";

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

bool parseTab(const std::string& text, int& tab)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
        return false;
    }
    tab = text[0] - '0';
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // The shop takes its tab before the output file.
    const int shift = mode == "shop" ? 1 : 0;
    int tab = 0;
    if ((mode != "gallery" && mode != "shop") || argc < 3 + shift || argc > 4 + shift
        || (shift && !parseTab(argv[2], tab))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* out = argv[2 + shift];
    int width = 1136;
    int height = 640;
    if (argc == 4 + shift && !parseSize(argv[3 + shift], width, height)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    engine::FileSystem files;
    files.addSearchPath(assetFolder());
    engine::AssetLocator::setFileSystem(&files);
    engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
    engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");
    engine::SheetCache::shared().loadSheet("images/Pack/loading.plist");

    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    director.setDesignResolution(1136, 640, engine::FitPolicy::ShowAll);

    engine::FakeRandomSource random(7);
    if (shift) {
        director.runFirstScene(ShopShot::scene(tab));
    } else {
        director.runFirstScene(GalleryScene::create(random));
    }
    // A few frames so the sparkles have flown out (or the shop has popped in).
    const int frames = shift ? 30 : 12;
    for (int i = 0; i < frames; ++i) {
        director.step(1.0 / 60.0);
    }
    bool saved = engine::Screenshot::captureRunningScene(out);
    ShopShot::finish();
    engine::Director::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%dx%d)", out, width, height);
    }
    return saved ? 0 : 1;
}
