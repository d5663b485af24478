#pragma once

#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What a transport needs for one transfer: a copy made on the main thread, so a transport's own
/// threads never touch a request object (reference counts are not thread-safe).
struct HttpTransfer {
    std::uint64_t id = 0;
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::string caFile; // empty: the system store
    std::size_t replyLimit = 0; // most body bytes taken; a longer reply fails (0: no limit)
    long lowSpeedBytesPerSecond = 0; // slower than this for lowSpeedSeconds fails (0: no limit)
    long lowSpeedSeconds = 0;
    bool queued = false; // true: waits for the previous queued transfer to end
};

/// How one transfer ended.
struct HttpTransferResult {
    std::uint64_t id = 0;
    bool completed = false; // a reply arrived (any status)
    long statusCode = 0;
    std::string body;
    std::string error;
};

/// The part of the HTTP client that moves bytes: libcurl on worker threads in the game, a scripted
/// one in screen tests (any status, any body, late or never). The HTTP client calls it from the main
/// thread only.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    /// Starts (or, for a queued transfer, lines up) one transfer.
    virtual void submit(HttpTransfer transfer) = 0;

    /// The transfers that ended since the last call, in the order they ended.
    virtual std::vector<HttpTransferResult> takeResults() = 0;

    /// Aborts every transfer without waiting for servers; later transfers fail at once.
    virtual void stop() = 0;
};

} // namespace engine
