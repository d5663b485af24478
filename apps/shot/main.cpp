// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]
//   pellamor-shot round OUT.png [WIDTHxHEIGHT]     (a round: four cards, a bingo and a freeze)
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "GalleryScene.h"
#include "RoundShot.h"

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

constexpr const char* kUsage = "usage: pellamor-shot gallery|round OUT.png [WIDTHxHEIGHT]\n";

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

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (argc < 3 || argc > 4 || (mode != "gallery" && mode != "round")) {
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
    director.runFirstScene(GalleryScene::create(random));
    // A few frames so the sparkles have flown out.
    for (int i = 0; i < 12; ++i) {
        director.step(1.0 / 60.0);
    }
    bool saved = engine::Screenshot::captureRunningScene(argv[2]);
    engine::Director::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
    if (saved) {
        engine::Log::print("pellamor-shot: wrote %s (%dx%d)", argv[2], width, height);
    }
    return saved ? 0 : 1;
}
