#pragma once

#include <string>

/// Where the lobby event's and the promotions' pictures are kept: the writable directory's "images/"
/// folder, one file per picture named after the last piece of its address, downloaded once and
/// reused at every later login and launch. Addresses come from the server's reply, so only http and
/// https ones are fetched and only a plain file name is ever written.
class EventPictureFile {
public:
    /// The folder inside the writable directory.
    static constexpr const char* kFolder = "images/";

    /// The last piece of the address split at "/" (a trailing "/" adds no empty piece; an address
    /// without "/" is its own name), or empty when that piece cannot be a file name of ours (empty,
    /// "." or "..", control characters, too long).
    static std::string fileName(const std::string& url);

    /// Whether the address starts with "http://" or "https://" (scheme in any case).
    static bool isFetchable(const std::string& url);

    /// Why the picture at this address is never fetched, or empty when it may be.
    static std::string refusal(const std::string& url);

    /// Logs a refused address the first time it is seen in this run of the program, so a picture the
    /// server keeps sending does not fill the log at every login.
    static void logRefusedOnce(const std::string& url, const std::string& reason);

    EventPictureFile() = delete;
};
