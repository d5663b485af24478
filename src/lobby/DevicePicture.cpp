/*
 * Turns a picture's address into a file path on the device and, when the file exists, into a
 * sprite. The methods build on each other: an address without a usable name gives an empty path,
 * which counts as not on the device and so yields no sprite.
 */
#include "lobby/DevicePicture.h"

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "lobby/EventPictureFile.h"

std::string DevicePicture::path(const std::string& url)
{
    const std::string name = EventPictureFile::fileName(url);
    if (name.empty()) {
        return {};
    }
    return engine::Director::getInstance().services().fileSystem().writablePath() + EventPictureFile::kFolder
        + name;
}

bool DevicePicture::onDevice(const std::string& url)
{
    const std::string file = path(url);
    return !file.empty() && engine::FileSystem::exists(file);
}

engine::RefPtr<engine::Sprite> DevicePicture::sprite(const std::string& url)
{
    if (!onDevice(url)) {
        return nullptr;
    }
    auto picture = engine::Sprite::createFromFile(path(url));
    // A sprite may come back as a placeholder, which is treated as no picture.
    return picture && !picture->isPlaceholder() ? picture : nullptr;
}
