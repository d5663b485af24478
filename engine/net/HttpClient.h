#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class HttpTransport;
struct HttpTransferResult;

/// The game's HTTP client. Transfers run on the transport's threads; their replies wait in a queue until the
/// main thread calls dispatchReplies() (the Director does at the start of every frame), so callbacks
/// only ever run on the main thread. The client keeps a reference to every request until its reply is
/// delivered; a detached request is then released without any call. Only HTTPS is spoken, always
/// verified, and a redirect is followed only to another HTTPS address, so nothing the game sends or
/// receives travels in the clear. A reply is held in memory only up to its limit: a longer (or endless)
/// one is cut off and reported as a failure; a transfer that stalls fails on the low-speed limit.
/// Cookies a server sets (the game server's session) are kept in memory for the client's life and
/// returned to that server only.
class HttpClient {
public:
    /// Sends through libcurl and trusts the system store until a certificate authority file is set.
    HttpClient();

    /// Sends through another transport (a scripted one in screen tests).
    explicit HttpClient(std::unique_ptr<HttpTransport> transport);
    /// Shuts down (see shutDown()).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts the transfer at once, alongside any others on the way.
    void send(const RefPtr<HttpRequest>& request);

    /// Queues the transfer: queued requests run one at a time, in the order given.
    void enqueue(const RefPtr<HttpRequest>& request);

    /// Delivers every reply that has arrived, on the calling (main) thread; returns how many requests
    /// were finished (detached ones included).
    int dispatchReplies();

    /// Requests sent whose reply has not been delivered yet.
    size_t pendingCount() const { return inFlight_.size(); }

    /// Time allowed to connect (applies to requests sent from now on).
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }

    /// Time allowed for the whole transfer (applies to requests sent from now on).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    /// The most body bytes a reply may have (applies from now on; a request may ask for more).
    void setReplyLimit(std::size_t bytes) { replyLimit_ = bytes; }
    std::size_t replyLimit() const { return replyLimit_; }

    /// A transfer moving fewer than `bytesPerSecond` for `period` fails (applies from now on).
    void setLowSpeedLimit(long bytesPerSecond, std::chrono::seconds period)
    {
        lowSpeedBytesPerSecond_ = bytesPerSecond;
        lowSpeedPeriod_ = period;
    }

    /// Certificate authority file for HTTPS; empty: the system store (applies from now on).
    void setCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }

    /// Aborts every transfer, stops the transport and releases the undelivered requests without calling
    /// them. Bounded: it does not wait for slow servers. Requests sent afterwards fail at once.
    void shutDown();

private:
    void submit(const RefPtr<HttpRequest>& request, bool queued);
    void deliver(HttpTransferResult& result);

    std::unique_ptr<HttpTransport> transport_;
    std::unordered_map<std::uint64_t, RefPtr<HttpRequest>> inFlight_;
    std::uint64_t nextId_ = 1;
    std::chrono::milliseconds connectTimeout_ { 10000 };
    std::chrono::milliseconds timeout_ { 30000 };
    // Game replies are JSON documents of a few kilobytes; a megabyte leaves ample room.
    std::size_t replyLimit_ = 1024 * 1024;
    long lowSpeedBytesPerSecond_ = 1;
    std::chrono::seconds lowSpeedPeriod_ { 10 };
    std::string caFile_;
};

} // namespace engine
