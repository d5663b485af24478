#pragma once

#include <string>

namespace engine {

class FileSystem;

/// Where widgets find the relative asset paths they are given ("images/x.png", "fonts/y.ttf"): through
/// the file service's search paths once one is set, else as paths relative to the working directory.
/// A missing asset is reported once per path, so a screen drawn every frame logs it a single time.
class AssetLocator {
public:
    /// Looks assets up through this file service from now on (null: plain paths). Not owned.
    static void setFileSystem(const FileSystem* files);

    /// The full path of an existing asset, or empty when there is none.
    static std::string resolve(const std::string& path);

    /// Logs "Missing asset: PATH (WHAT)" the first time this path is reported; later reports are silent.
    static void reportMissing(const std::string& path, const char* what);

    /// Forgets which assets were reported (tests).
    static void resetReports();
};

} // namespace engine
