#pragma once

#include "engine/HttpRequest.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// What the worker needs for one transfer: a copy made on the main thread, so the worker never
/// touches a request object (their reference counts are not thread-safe).
struct HttpTransfer {
    std::uint64_t id = 0;
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::string caFile; // empty: the system store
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

/// The HTTP client's worker: one thread driving every transfer through one libcurl multi handle.
/// One thread serves any number of concurrent transfers (the game has a handful at a time), keeps the
/// "queued" lane strictly one-at-a-time in order, and can be woken at once to stop, so shutting down
/// never waits for a slow server. The thread starts with the first transfer.
class CurlWorker {
public:
    CurlWorker();
    /// Stops the thread (see stop()).
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    /// Hands a transfer to the worker thread (any thread may call it).
    void submit(HttpTransfer transfer);

    /// The transfers that ended since the last call, in the order they ended.
    std::vector<HttpTransferResult> takeResults();

    /// Aborts every transfer and joins the thread; returns within a poll wake-up, not a time-out.
    void stop();

private:
    struct Active;
    void run();
    void start(HttpTransfer transfer);
    void finish(void* easy, int code);
    void publish(HttpTransferResult result);

    void* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<HttpTransfer> incoming_;
    std::vector<HttpTransferResult> results_;
    bool stopping_ = false;
    std::thread thread_;

    // Owned by the worker thread only.
    std::vector<std::unique_ptr<Active>> active_;
    std::deque<HttpTransfer> waitingQueued_;
    bool queuedBusy_ = false;
};

} // namespace engine
