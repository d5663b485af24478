/*
 * Maps a picture URL to its cache path; path builds on fileName, while isGif reads the URL alone.
 */
#include "profile/UserDataPictureCache.h"

#include "engine/platform/FileSystem.h"

std::string UserDataPictureCache::fileName(const std::string& url)
{
    const size_t slash = url.rfind('/');
    const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    return engine::FileSystem::safeFileName(last);
}

std::string UserDataPictureCache::path(const std::string& writablePath, const std::string& url)
{
    const std::string name = fileName(url);
    // An empty name must stay empty here, or the result would be the folder itself.
    return name.empty() ? std::string() : writablePath + kFolder + name;
}

bool UserDataPictureCache::isGif(const std::string& url)
{
    const size_t dot = url.rfind('.');
    // The match is exact: "a.GIF" and "a.gif?x=1" both give false.
    return dot != std::string::npos && url.compare(dot + 1, std::string::npos, "gif") == 0;
}
