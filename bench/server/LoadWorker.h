#pragma once

#include "LoadConnection.h"
#include "LoadSamples.h"

#include <chrono>
#include <memory>
#include <vector>

// One thread's share of a load run: its connections, one epoll set, and the timings they collect.
class LoadWorker {
public:
    using Clock = LoadConnection::Clock;

    LoadWorker();
    ~LoadWorker();
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;

    void add(const LoadTarget& target, double share, double offset);
    // Opens every connection and drives the handshakes; one not done by the deadline has failed.
    void handshakeAll(Clock::time_point deadline);
    // Sends each request when due until windowEnd, then waits for the replies in flight until
    // graceEnd (or until none is left).
    void run(Clock::time_point start, Clock::time_point windowEnd, Clock::time_point graceEnd);

    LoadSamples& samples() { return samples_; }
    const std::vector<std::unique_ptr<LoadConnection>>& connections() const { return connections_; }

private:
    struct Watch {
        unsigned generation = 0;
        std::uint32_t events = 0;
    };

    void poll(Clock::time_point until);
    void watch(std::size_t index);
    bool anySettling() const;
    bool anyInFlight() const;

    int epoll_ = -1;
    LoadSamples samples_;
    std::vector<std::unique_ptr<LoadConnection>> connections_;
    std::vector<Watch> watches_;
};
