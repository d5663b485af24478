/*
 * Runs many connections on one thread around a single epoll set. Both phases repeat the same
 * cycle: let connections act, bring the epoll set in line with what they now wait for, and sleep
 * until a socket is ready or a time limit comes. An event carries the connection's index, which
 * also selects its watch entry.
 */
#include "LoadWorker.h"

#include <algorithm>
#include <sys/epoll.h>
#include <unistd.h>

LoadWorker::LoadWorker()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC))
{
}

LoadWorker::~LoadWorker()
{
    // Destroys the connections while the epoll descriptor is still open; left to the member
    // destructors, they would go after the close.
    connections_.clear();
    ::close(epoll_);
}

void LoadWorker::add(const LoadTarget& target, double share, double offset)
{
    // Both vectors grow together and never shrink during a run, so an index stays valid as the
    // epoll event's data.
    connections_.push_back(std::make_unique<LoadConnection>(target, share, offset, samples_));
    watches_.emplace_back();
}

// Keeps the epoll set in step with what the connection waits for. A replaced socket left the set
// when it was closed, so a new generation is added afresh.
void LoadWorker::watch(std::size_t index)
{
    const LoadConnection& connection = *connections_[index];
    Watch& watch = watches_[index];
    const int fd = connection.fd();
    const std::uint32_t events = connection.events();
    epoll_event event {};
    event.events = events;
    event.data.u64 = index;
    if (watch.generation != connection.generation()) {
        watch.generation = connection.generation();
        watch.events = events;
        if (fd >= 0) {
            ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        }
    } else if (watch.events != events && fd >= 0) {
        // The kernel is called only when the event mask changed, which keeps a watch after every
        // step cheap.
        watch.events = events;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
    }
}

void LoadWorker::poll(Clock::time_point until)
{
    const auto now = Clock::now();
    // A time already past becomes a zero wait, so ready sockets are still collected without
    // sleeping.
    const auto wait = std::max(Clock::duration::zero(), until - now);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    // A wait of 1.5 s splits into 1 s and 500000000 ns. Whole milliseconds, as epoll_wait takes,
    // would be too coarse for pacing sends.
    const timespec timeout { time_t(ns / 1000000000), long(ns % 1000000000) };
    epoll_event events[256];
    // On an error or a timeout ready is -1 or 0, the loop below does nothing, and the caller
    // checks its clock again.
    const int ready = ::epoll_pwait2(epoll_, events, 256, &timeout, nullptr);
    const auto woke = Clock::now();
    for (int i = 0; i < ready; ++i) {
        const std::size_t index = std::size_t(events[i].data.u64);
        connections_[index]->onReady(woke);
        watch(index);
    }
}

bool LoadWorker::anySettling() const
{
    return std::any_of(connections_.begin(), connections_.end(), [](const auto& c) { return c->settling(); });
}

bool LoadWorker::anyInFlight() const
{
    return std::any_of(connections_.begin(), connections_.end(), [](const auto& c) { return c->inFlight(); });
}

void LoadWorker::handshakeAll(Clock::time_point deadline)
{
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        connections_[i]->open();
        watch(i);
    }
    // One poll returns after the first batch of events, so it repeats until no connection is
    // settling or the deadline passes.
    while (anySettling() && Clock::now() < deadline) {
        poll(deadline);
    }
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        if (connections_[i]->settling()) {
            connections_[i]->failHandshake("handshake timed out");
            watch(i);
        }
    }
}

void LoadWorker::run(Clock::time_point start, Clock::time_point windowEnd, Clock::time_point graceEnd)
{
    for (auto& connection : connections_) {
        connection->begin(start, windowEnd);
    }
    for (;;) {
        const auto now = Clock::now();
        // Replies in flight are only waited for once the window has closed; before that, an idle
        // moment does not end the loop.
        if (now >= graceEnd || (now >= windowEnd && !anyInFlight())) {
            break;
        }
        // The sleep ends at the phase's limit or the earliest due time. With the window closing at
        // 10 s and the next request due at 3.2 s, it wakes at 3.2 s unless a socket is ready
        // sooner.
        Clock::time_point wake = now < windowEnd ? windowEnd : graceEnd;
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            connections_[i]->sendIfDue(now);
            watch(i);
            wake = std::min(wake, connections_[i]->nextDue());
        }
        poll(wake);
    }
    for (auto& connection : connections_) {
        connection->finish();
    }
}
