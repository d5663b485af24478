#pragma once

#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Runs timed callbacks on the main thread. Time is counted in nanoseconds and deadlines are absolute,
/// so a 5 s timer fires at 5 s whatever the step size, and one long step fires every deadline it covers,
/// in deadline order, each with the time owed since that timer's previous run. Timers with a target node
/// keep it alive, pause with it, and are found again by (target, key). Cancelling is safe from any
/// callback: a cancelled timer never runs again.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Adds or replaces the timer (target, key); target may be null for a free closure. `interval` 0 means
    /// every frame. The first run is after `delay` if above 0, else after `interval`; `repeat` more runs
    /// follow (kRepeatForever = endless). `paused` starts it held until resumeTarget.
    void schedule(std::function<void(float)> callback, Node* target, const std::string& key, float interval,
        unsigned repeat, float delay, bool paused);
    /// Adds or replaces a per-frame timer that only looks for changes made elsewhere (a figure to show
    /// again when the profile changed): it runs at every frame step but never asks for one, so a still
    /// screen may sleep while it is scheduled.
    void scheduleWatch(
        std::function<void(float)> callback, Node* target, const std::string& key, bool paused);
    /// Cancels the timer (target, key) if any.
    void unschedule(const Node* target, const std::string& key);
    /// True while the timer (target, key) is pending.
    bool isScheduled(const Node* target, const std::string& key) const;
    /// Cancels every timer of the target.
    void unscheduleAllForTarget(const Node* target);
    /// Cancels every timer.
    void unscheduleAll();
    /// Holds the target's timers; their remaining time is kept.
    void pauseTarget(const Node* target);
    /// Releases the target's timers; they continue from where they stood.
    void resumeTarget(const Node* target);

    /// Advances the clock by `dt`, running every deadline reached, then every per-frame timer.
    void update(Nanos dt);
    /// True while a per-frame timer (watches aside) is due at every step: the screen may be moving.
    bool asksEveryFrame() const;
    /// When the next timer that asks for a frame is due, on the scheduler's clock: the current time while
    /// a per-frame timer runs (watches aside), else the earliest deadline; nothing when no timer waits.
    /// It may be early (a cancelled timer's deadline), never late.
    std::optional<Nanos> nextRun() const;
    /// The scheduler's clock: the time of the callback being run, else the end of the last step.
    Nanos getTime() const { return now_; }
    /// Number of pending timers (diagnostics).
    std::size_t getTimerCount() const;

private:
    struct Timer;
    struct Entry {
        Nanos deadline;
        std::uint64_t sequence;
        std::uint64_t generation;
        std::shared_ptr<Timer> timer;
        bool operator>(const Entry& o) const
        {
            return deadline != o.deadline ? deadline > o.deadline : sequence > o.sequence;
        }
    };

    std::optional<Nanos> frameTimerDue(const Timer& timer) const;
    void push(const std::shared_ptr<Timer>& timer);
    void cancel(const std::shared_ptr<Timer>& timer);
    void runHeapTimers(Nanos end);
    void runFrameTimers(Nanos end, Nanos dt);
    void fire(const std::shared_ptr<Timer>& timer, float dt);
    void forget(const std::shared_ptr<Timer>& timer);
    void flushGraveyard();

    Nanos now_ = 0;
    bool inStep_ = false;
    std::uint64_t stepCount_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap_;
    std::vector<std::shared_ptr<Timer>> frameTimers_;
    std::unordered_map<const Node*, std::vector<std::shared_ptr<Timer>>> byTarget_;
    // Callbacks and targets of cancelled timers, dropped once no callback can be running.
    std::vector<std::shared_ptr<Timer>> graveyard_;
};

} // namespace engine
