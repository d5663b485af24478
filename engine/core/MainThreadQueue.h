#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands work from any thread to the main thread: post() may be called from any thread, drain()
/// runs what was posted, in order, on the thread that calls it (the Director does at the start of
/// every frame). This queue's own lock is the only one the game needs for host callbacks.
class MainThreadQueue {
public:
    /// One piece of work to run on the main thread.
    using Task = std::function<void()>;

    /// Queues a task; safe from any thread. Empty tasks are ignored.
    void post(Task task);

    /// Runs every task queued before this call, oldest first, outside the lock; tasks posted while
    /// draining wait for the next drain. Returns how many tasks ran.
    std::size_t drain();

    /// How many tasks wait.
    std::size_t size() const;

    /// Drops every waiting task without running it.
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

} // namespace engine
