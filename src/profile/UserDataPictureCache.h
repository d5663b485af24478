#pragma once

#include <string>

/// Where downloaded pictures (player and friend pictures) are kept: the writable directory's
/// "images/" folder, one file per picture, named after the last piece of its URL. A picture is
/// downloaded once and reused at every later launch.
class UserDataPictureCache {
public:
    /// The folder inside the writable directory.
    static constexpr const char* kFolder = "images/";

    /// The cache file's name: the URL's text after its last "/", or empty when that text cannot be a
    /// file name of ours (empty, "." or "..", control characters, too long), so a hostile URL can never
    /// name a file outside the folder.
    static std::string fileName(const std::string& url);

    /// The cache file's full path in this writable directory (ending in "/"); empty when the URL has no
    /// usable file name.
    static std::string path(const std::string& writablePath, const std::string& url);

    /// Whether the URL's text after its last "." is exactly "gif" (such pictures are never fetched).
    static bool isGif(const std::string& url);
};
