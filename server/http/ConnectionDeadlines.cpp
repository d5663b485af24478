/*
 * Runs one thread that wakes every tick and shuts down the sockets whose deadline has passed. The
 * connection callbacks move a watch's deadline or add and remove the watch, all under the mutex
 * the thread scans with, so a watch must stay alive until closed returns.
 */
#include "server/http/ConnectionDeadlines.h"

#include <sys/socket.h>

namespace {

// How often the watchdog looks: a deadline is kept to within this.
constexpr std::chrono::milliseconds kTick { 100 };

} // namespace

// The thread starts last, as thread_ is declared after all the state run uses.
ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds allowance)
    : allowance_(allowance)
    , thread_([this] { run(); })
{
}

ConnectionDeadlines::~ConnectionDeadlines()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ConnectionDeadlines::opened(Watch& watch)
{
    std::lock_guard lock(mutex_);
    watch.deadline = Clock::now() + allowance_;
    watches_.insert(&watch);
}

void ConnectionDeadlines::requestRead(Watch& watch)
{
    std::lock_guard lock(mutex_);
    watch.deadline = Clock::time_point::max();
}

void ConnectionDeadlines::replied(Watch& watch)
{
    std::lock_guard lock(mutex_);
    watch.deadline = Clock::now() + allowance_;
}

void ConnectionDeadlines::closed(Watch& watch)
{
    std::lock_guard lock(mutex_);
    watches_.erase(&watch);
}

long ConnectionDeadlines::expiredCount() const
{
    std::lock_guard lock(mutex_);
    return expired_;
}

void ConnectionDeadlines::run()
{
    std::unique_lock lock(mutex_);
    // The wait releases the mutex; false means a tick passed without a stop.
    while (!wake_.wait_for(lock, kTick, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Watch* watch : watches_) {
            if (watch->deadline <= now) {
                // Under the lock: the connection cannot close (and its socket number be reused) meanwhile.
                ::shutdown(watch->socket, SHUT_RDWR);
                // The watch stays registered until closed, so this keeps it from being counted
                // again.
                watch->deadline = Clock::time_point::max();
                ++expired_;
            }
        }
    }
}
