#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

/// A writable directory of the shot's own (the offers and the social popup read pictures from it),
/// removed when the shot ends.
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

    /// The folder, ending in "/"; empty when it could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
