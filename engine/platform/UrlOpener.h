#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Opens web and store addresses (promotion links, the store page, the privacy policy) in the
/// device's browser or store. Only http, https and market addresses are opened: the links come from
/// server replies, and other schemes (file:, javascript:, intents) could reach far more than a page.
class UrlOpener {
public:
    /// Hands an accepted address to the platform; true when it was taken.
    using Handler = std::function<bool(const std::string& url)>;

    /// Starts with the desktop handler: xdg-open in a child process.
    UrlOpener();

    /// Records the address and, when its scheme is allowed, hands it to the handler.
    bool openUrl(const std::string& url);

    /// Replaces the handler (the host's own; tests set one that only records). Empty: nothing opens.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    /// Every address asked for, in order, including refused ones.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    /// Whether the address starts with "http://", "https://" or "market://" (scheme in any case).
    static bool isAllowedUrl(const std::string& url);

    /// Starts `program url` directly (posix_spawnp, never a shell: the address is one argv element)
    /// and reaps it in the background; false when it could not be started.
    static bool launch(const std::string& program, const std::string& url);

private:
    Handler handler_;
    std::vector<std::string> openedUrls_;
};

} // namespace engine
