/*
 * Passes an address through a scheme check and then to a replaceable handler, by default one that
 * starts xdg-open. Addresses are remembered before the check, so the history shows requests, not
 * successes.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

UrlOpener::UrlOpener()
    : handler_([](const std::string& url) { return launch("xdg-open", url); })
{
}

bool UrlOpener::openUrl(const std::string& url)
{
    openedUrls_.push_back(url);
    if (!isAllowedUrl(url)) {
        Log::print("UrlOpener: refused to open an address with another scheme than http, https or market");
        return false;
    }
    return handler_ ? handler_(url) : false;
}

bool UrlOpener::isAllowedUrl(const std::string& url)
{
    for (const char* scheme : { "http://", "https://", "market://" }) {
        const size_t length = std::strlen(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0) {
            return true;
        }
    }
    return false;
}

bool UrlOpener::launch(const std::string& program, const std::string& url)
{
    // argv needs writable char pointers, which the const parameters cannot give, hence the copies.
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = { programArg.data(), urlArg.data(), nullptr };
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted. Success means the
    // program started, not that the address was opened.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::print("UrlOpener: cannot start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    // The opener may take a while (it starts a browser); wait for it off the main thread so no zombie
    // is left behind.
    std::thread([pid] {
        int status = 0;
        // An interrupted wait is repeated; giving up would leave the child unreaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return true;
}

} // namespace engine
