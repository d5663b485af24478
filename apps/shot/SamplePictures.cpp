/*
 * Copies an asset's bytes unchanged into the writable picture folder. The steps are chained, so
 * the first failure ends the copy: an unreadable asset creates neither folder nor file.
 */
#include "SamplePictures.h"

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/FileSystem.h"

#include <optional>

bool storeSamplePicture(const std::string& asset, const std::string& fileName)
{
    const std::string folder
        = engine::Director::getInstance().services().fileSystem().writablePath() + "images/";
    const std::optional<std::string> bytes
        = engine::FileSystem::readFile(engine::AssetLocator::resolve(asset));
    return bytes && engine::FileSystem::createDirectories(folder)
        && engine::FileSystem::writeFile(folder + fileName, *bytes);
}
