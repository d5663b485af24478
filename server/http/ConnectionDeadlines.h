#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

/// Gives every request a whole-request deadline. A connection must deliver a complete request (head
/// and body) within the allowance, counted from when it was accepted or its last reply was handed
/// over; a client that sends a byte now and then cannot hold it longer. Past the deadline the socket
/// is shut down from a watchdog thread, which the HTTP library sees as a closed connection. Thread-safe.
class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    /// One watched connection (owned by the caller, registered from accept to close).
    struct Watch {
        int socket = -1;
        Clock::time_point deadline = Clock::time_point::max();
    };

    explicit ConnectionDeadlines(std::chrono::milliseconds allowance);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    /// A connection was accepted: its first request is due within the allowance.
    void opened(Watch& watch);
    /// A whole request has arrived: the server's own work is not timed.
    void requestRead(Watch& watch);
    /// A reply was handed over: the next request on the connection is due within the allowance.
    void replied(Watch& watch);
    /// The connection is closing: forgotten before its socket is closed.
    void closed(Watch& watch);

    /// Connections shut down for missing their deadline so far.
    long expiredCount() const;

private:
    void run();

    const std::chrono::milliseconds allowance_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::set<Watch*> watches_;
    long expired_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
