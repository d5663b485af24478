/*
 * Resolves asset paths through a file service shared by the whole process, or directly on disk
 * while none is set. It also remembers which missing paths were already logged. Both pieces of
 * state live in function-local statics, created on first use.
 */
#include "engine/platform/AssetLocator.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <set>

namespace engine {

namespace {

const FileSystem*& currentFiles()
{
    static const FileSystem* files = nullptr;
    return files;
}

std::set<std::string>& reported()
{
    static std::set<std::string> paths;
    return paths;
}

} // namespace

void AssetLocator::setFileSystem(const FileSystem* files)
{
    currentFiles() = files;
}

std::string AssetLocator::resolve(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    if (const FileSystem* files = currentFiles()) {
        return files->fullPathForAsset(path);
    }
    // Without a file service a directory counts as missing, just like an absent path.
    return FileSystem::exists(path) && !FileSystem::isDirectory(path) ? path : std::string();
}

void AssetLocator::reportMissing(const std::string& path, const char* what)
{
    // insert reports true only for a new path, so a repeat stays silent even with a different
    // description.
    if (reported().insert(path).second) {
        Log::print("Missing asset: %s (%s)", path.c_str(), what);
    }
}

void AssetLocator::resetReports()
{
    reported().clear();
}

} // namespace engine
