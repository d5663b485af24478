/*
 * Decides which picture addresses may be downloaded and under what file name they are stored.
 * refusal() combines the other checks into one reason, where an empty text means the address is
 * accepted.
 */
#include "lobby/EventPictureFile.h"

#include "data/Helpers.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <cctype>
#include <set>

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::string::size_type i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string EventPictureFile::fileName(const std::string& url)
{
    const std::vector<std::string> pieces = split(url, '/');
    return pieces.empty() ? std::string() : engine::FileSystem::safeFileName(pieces.back());
}

bool EventPictureFile::isFetchable(const std::string& url)
{
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::string EventPictureFile::refusal(const std::string& url)
{
    if (url.empty()) {
        return "the record names no picture";
    }
    if (!isFetchable(url)) {
        return "not an http or https address";
    }
    if (fileName(url).empty()) {
        return "no usable file name";
    }
    return {};
}

void EventPictureFile::logRefusedOnce(const std::string& url, const std::string& reason)
{
    static std::set<std::string> logged;
    // The set is keyed by address alone, so the same address with another reason is not logged
    // again.
    if (logged.insert(url).second) {
        engine::Log::print("LoadingScene: picture \"%s\" not downloaded: %s", url.c_str(), reason.c_str());
    }
}
