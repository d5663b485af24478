#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <vector>

namespace engine {

/// The HTTP requests a screen (or any owner) has sent, each held by one reference of the screen. When the
/// screen leaves the stage it detaches them all, so a reply that arrives later calls nothing; the HTTP client
/// then frees each request once it lets go of it. Main thread only.
class PendingRequests {
public:
    PendingRequests() = default;

    /// Detaches whatever is still listed: a screen destroyed without leaving the stage must not be
    /// called back either.
    ~PendingRequests();

    PendingRequests(const PendingRequests&) = delete;
    PendingRequests& operator=(const PendingRequests&) = delete;

    /// Keeps a request the screen has sent; requests the HTTP client has already finished with are
    /// dropped on the way, so a long-lived screen does not pile them up.
    void add(const RefPtr<HttpRequest>& request);

    /// Replaces every request's callback with an empty one, drops the screen's references and empties
    /// the list.
    void detachAll();

    /// Number of requests held.
    std::size_t size() const { return requests_.size(); }

    /// Whether no request is held.
    bool empty() const { return requests_.empty(); }

private:
    std::vector<RefPtr<HttpRequest>> requests_;
};

} // namespace engine
