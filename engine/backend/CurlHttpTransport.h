#pragma once

#include "engine/net/HttpTransport.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// The game's transport: one worker thread driving every transfer through one libcurl multi handle.
/// One thread serves any number of concurrent transfers (the game has a handful at a time), keeps the
/// "queued" lane strictly one-at-a-time in order, and can be woken at once to stop, so shutting down
/// never waits for a slow server. The thread starts with the first transfer.
class CurlHttpTransport : public HttpTransport {
public:
    /// Sets libcurl up (once per process); the worker thread starts with the first transfer.
    CurlHttpTransport();
    /// Stops the thread (see stop()).
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    /// Hands a transfer to the worker thread (thread-safe).
    void submit(HttpTransfer transfer) override;

    /// The transfers that ended since the last call (thread-safe).
    std::vector<HttpTransferResult> takeResults() override;

    /// Aborts every transfer and joins the thread; returns within a poll wake-up, not a time-out.
    void stop() override;

    /// The reply body of one transfer as it arrives, bounded by its limit (0: none).
    struct Body {
        std::string bytes;
        std::size_t limit = 0;
        bool overLimit = false;
    };

private:
    struct Active;
    void run();
    bool acceptIncoming();
    void startNextQueued();
    void collectFinished();
    void start(HttpTransfer transfer);
    void finish(void* easy, int code);
    void publish(HttpTransferResult result);

    void* multi_ = nullptr;
    // Cookies every transfer shares, in memory only (touched by the worker thread alone).
    void* share_ = nullptr;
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
