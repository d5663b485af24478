/*
 * Static steps a desktop program runs around the engine: choose the asset folder and connect asset
 * lookups to it at the start, then drop the shared objects at the end.
 */
#include "DesktopLaunch.h"

#include "app/StatusPanel.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/AssetLocator.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLargestSide = 8192;

} // namespace

std::string DesktopLaunch::assetFolder()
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

std::optional<engine::Size> DesktopLaunch::parseSize(const std::string& text)
{
    int width = 0;
    int height = 0;
    char x = 0;
    char extra = 0;
    // The last %c catches leftovers: "1136x640" converts three items and passes, while "1136x640p"
    // converts four and "1136" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 || x != 'x' || width <= 0
        || height <= 0 || width > kLargestSide || height > kLargestSide) {
        return std::nullopt;
    }
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

void DesktopLaunch::useAssets(engine::Services& services, const std::string& folder)
{
    services.fileSystem().addSearchPath(folder);
    // The locator is given the address of the services' own file system, so the services must live
    // on while assets are looked up.
    engine::AssetLocator::setFileSystem(&services.fileSystem());
}

void DesktopLaunch::tearDown()
{
    NativeHelper::reset(); // the host and the services go with the launch
    StatusPanel::resetShared();
    UserData::resetInstance();
    engine::Director::resetInstance();
    engine::AssetLocator::setFileSystem(nullptr);
}
