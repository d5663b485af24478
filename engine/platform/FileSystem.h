#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Files of the game: the writable directory (downloaded pictures, the key-value store), the asset
/// search paths, and small whole-file reads and atomic writes.
class FileSystem {
public:
    /// Starts with the working directory as its writable directory (until a host or the application
    /// chooses one) and no asset search path.
    FileSystem();

    /// An application's folder in the XDG data home: $XDG_DATA_HOME/<application>/, else
    /// ~/.local/share/<application>/.
    static std::string defaultWritablePath(std::string_view application);

    /// Whether a writable directory was chosen (setWritablePath), rather than the working directory.
    bool hasWritablePath() const { return writablePathChosen_; }

    /// The writable directory, always ending in "/" so callers can append "images/" and the like.
    const std::string& writablePath() const { return writablePath_; }

    /// Moves the writable directory (tests, hosts with their own data folder); a "/" is appended.
    void setWritablePath(const std::string& path);

    /// Whether a file or directory exists at this path.
    static bool exists(const std::string& path);

    /// Whether a directory exists at this path.
    static bool isDirectory(const std::string& path);

    /// Creates the directory and any missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

    /// The whole content of a file, or nothing when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);

    /// Replaces the file with these bytes so that, even after a crash or a kill at any moment, the file
    /// holds either its old or its new content: a temporary file in the same directory is written,
    /// synced, renamed over the target, and the directory is synced. False (and logged) on failure.
    static bool writeFile(const std::string& path, std::string_view data);

    /// Replaces the ordered list of folders in which relative asset paths are looked up.
    void setSearchPaths(std::vector<std::string> paths);

    /// Adds a folder at the end of the asset search paths.
    void addSearchPath(const std::string& path);

    /// The asset search paths, in lookup order, each ending in "/".
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The first existing full path for an asset such as "images/Pack/loading.plist" (an absolute
    /// path is checked as it is); empty when no search path holds it.
    std::string fullPathForAsset(const std::string& relativePath) const;

    /// The name itself when it is safe as a single file name inside a directory of ours, else empty.
    /// Use it on any name that comes from outside (a downloaded picture's name): it refuses separators,
    /// ".", "..", control characters and names longer than 255 bytes.
    static std::string safeFileName(std::string_view name);

private:
    std::string writablePath_;
    bool writablePathChosen_ = false;
    std::vector<std::string> searchPaths_;
};

} // namespace engine
