/*
 * Runs callbacks at their times, keeping timers on two paths: timed ones sit in a heap ordered by
 * deadline, per-frame ones in a list scanned once per step. byTarget_ indexes both by owner for
 * lookup, pausing and cancelling. update() works through the heap first, moving now_ from deadline
 * to deadline, then the per-frame list, and last drops what cancelled timers held. Heap entries of
 * cancelled or paused timers stay in place and are skipped when they reach the top.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
    const Node* owner = nullptr;
    RefPtr<Node> target;
    std::string key;
    std::function<void(float)> callback;
    Nanos interval = 0;
    Nanos deadline = 0;
    Nanos lastRun = 0;
    Nanos pausedAt = 0;
    // Counts the first run too: repeat 2 gives 3.
    unsigned runsLeft = 0;
    bool forever = false;
    bool everyFrame = false;
    bool cancelled = false;
    bool paused = false;
    bool watch = false;
    std::uint64_t generation = 0;
    // A timer made during a step that is due at once waits for the next step, like any per-frame timer.
    std::uint64_t earliestStep = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    // Closures and targets go first, while the containers still stand, since a node destroyed here
    // may cancel timers of its own.
    unscheduleAll();
    heap_ = {};
    frameTimers_.clear();
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, const std::string& key,
    float interval, unsigned repeat, float delay, bool paused)
{
    unschedule(target, key);
    auto timer = std::make_shared<Timer>();
    timer->owner = target;
    timer->target = RefPtr<Node>(target);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = toNanos(interval);
    timer->forever = repeat == kRepeatForever;
    timer->runsLeft = timer->forever ? 0 : repeat + 1;
    // Intervals shorter than the clock's slack would spin; they run once per frame instead.
    timer->everyFrame = timer->interval < kTimeTolerance && repeat != 0;
    Nanos delayNs = toNanos(delay);
    timer->lastRun = now_;
    // Scheduled at 10 s with interval 2 s, the first run is due at 12 s; a delay of 0.5 s makes it
    // 10.5 s.
    timer->deadline = now_ + (delayNs > 0 ? delayNs : timer->interval);
    // Without this, a zero-delay timer that schedules itself again from its callback would keep
    // runHeapTimers looping within one step.
    if (inStep_ && (timer->everyFrame || timer->deadline <= now_)) {
        timer->earliestStep = stepCount_ + 1;
    }
    timer->paused = paused;
    timer->pausedAt = now_;
    byTarget_[target].push_back(timer);
    if (timer->everyFrame) {
        frameTimers_.push_back(timer);
    } else if (!paused) {
        push(timer);
    }
}

void Scheduler::scheduleWatch(
    std::function<void(float)> callback, Node* target, const std::string& key, bool paused)
{
    schedule(std::move(callback), target, key, 0, kRepeatForever, 0, paused);
    // schedule() appends, so the timer just made is the last one.
    byTarget_[target].back()->watch = true;
}

// When a per-frame timer that asks for frames runs next (now while it runs every step); nothing for
// a watch, a paused or a cancelled one.
std::optional<Nanos> Scheduler::frameTimerDue(const Timer& timer) const
{
    if (timer.cancelled || timer.paused || timer.watch) {
        return std::nullopt;
    }
    // A timer made during the current step counts as due now even if it has a delay.
    return timer.earliestStep > stepCount_ ? now_ : std::max(timer.deadline, now_);
}

bool Scheduler::asksEveryFrame() const
{
    return std::any_of(frameTimers_.begin(), frameTimers_.end(), [&](const auto& timer) {
        const std::optional<Nanos> due = frameTimerDue(*timer);
        return due && *due <= now_ + kTimeTolerance;
    });
}

std::optional<Nanos> Scheduler::nextRun() const
{
    std::optional<Nanos> next;
    for (const auto& timer : frameTimers_) {
        if (const std::optional<Nanos> due = frameTimerDue(*timer)) {
            next = next ? std::min(*next, *due) : *due;
        }
    }
    if (!heap_.empty()) {
        next = next ? std::min(*next, heap_.top().deadline) : heap_.top().deadline;
    }
    return next;
}

// The sequence number breaks ties, so equal deadlines fire in the order they were pushed.
void Scheduler::push(const std::shared_ptr<Timer>& timer)
{
    // A new generation invalidates any older heap entry of the same timer.
    heap_.push({ timer->deadline, nextSequence_++, ++timer->generation, timer });
}

void Scheduler::unschedule(const Node* target, const std::string& key)
{
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    for (auto& timer : it->second) {
        if (timer->key == key) {
            // Passes a copy, because cancel() erases the element this reference names; returning
            // at once avoids the changed list.
            cancel(std::shared_ptr<Timer>(timer));
            return;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    auto it = byTarget_.find(target);
    return it != byTarget_.end()
        && std::any_of(it->second.begin(), it->second.end(), [&](auto& t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    // Works on a copy, since cancel() shrinks the list and erases the map entry with its last
    // timer.
    auto timers = it->second;
    for (auto& timer : timers) {
        cancel(timer);
    }
}

void Scheduler::unscheduleAll()
{
    std::vector<std::shared_ptr<Timer>> all;
    for (auto& [target, timers] : byTarget_) {
        all.insert(all.end(), timers.begin(), timers.end());
    }
    for (auto& timer : all) {
        cancel(timer);
    }
}

void Scheduler::pauseTarget(const Node* target)
{
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    for (auto& timer : it->second) {
        // A second pause must not move pausedAt, or the time already held would be lost.
        if (!timer->paused) {
            timer->paused = true;
            timer->pausedAt = now_;
        }
    }
}

void Scheduler::resumeTarget(const Node* target)
{
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    for (auto& timer : it->second) {
        if (!timer->paused) {
            continue;
        }
        timer->paused = false;
        // Paused at 3 s with a deadline of 5 s and resumed at 10 s, a timer was held for 7 s and
        // is now due at 12 s, still 2 s away. Shifting lastRun as well keeps the pause out of the
        // time owed.
        Nanos held = now_ - timer->pausedAt;
        timer->deadline += held;
        timer->lastRun += held;
        if (!timer->everyFrame) {
            push(timer);
        }
    }
}

void Scheduler::cancel(const std::shared_ptr<Timer>& timer)
{
    if (timer->cancelled) {
        return;
    }
    timer->cancelled = true;
    forget(timer);
    graveyard_.push_back(timer);
    if (!inStep_) {
        flushGraveyard();
    }
}

void Scheduler::forget(const std::shared_ptr<Timer>& timer)
{
    auto it = byTarget_.find(timer->owner);
    if (it == byTarget_.end()) {
        return;
    }
    std::erase(it->second, timer);
    if (it->second.empty()) {
        byTarget_.erase(it);
    }
}

void Scheduler::flushGraveyard()
{
    // Dropping a target or a closure may destroy nodes whose destructors cancel more timers.
    while (!graveyard_.empty()) {
        // Moving the batch out keeps the loop below valid when cancel() adds to graveyard_ or
        // flushes it again.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        for (auto& timer : dead) {
            timer->callback = nullptr;
            timer->target.reset();
        }
    }
}

void Scheduler::update(Nanos dt)
{
    inStep_ = true;
    ++stepCount_;
    Nanos end = now_ + std::max<Nanos>(dt, 0);
    runHeapTimers(end);
    now_ = end;
    runFrameTimers(end, dt);
    inStep_ = false;
    flushGraveyard();
}

void Scheduler::runHeapTimers(Nanos end)
{
    std::vector<Entry> deferred;
    while (!heap_.empty() && heap_.top().deadline <= end + kTimeTolerance) {
        Entry entry = heap_.top();
        heap_.pop();
        const auto& timer = entry.timer;
        if (timer->cancelled || timer->paused || entry.generation != timer->generation) {
            continue;
        }
        // Set aside until the loop ends; pushed back now, it would be popped again at once.
        if (timer->earliestStep > stepCount_) {
            deferred.push_back(std::move(entry));
            continue;
        }
        // The clock never runs backwards, nor past the step's end for a deadline that is only
        // within tolerance.
        now_ = std::max(now_, std::min(timer->deadline, end));
        float owed = static_cast<float>(toSeconds(timer->deadline - timer->lastRun));
        timer->lastRun = timer->deadline;
        // Counts from the deadline, not the step's end, so runs don't drift: with interval 1 s, a
        // step from 0 to 2.5 s fires at 1 s and 2 s and leaves 3 s pending.
        timer->deadline += timer->interval;
        bool last = !timer->forever && --timer->runsLeft == 0;
        fire(timer, owed);
        if (last) {
            cancel(timer);
        } else if (!timer->cancelled && !timer->paused) {
            push(timer);
        }
    }
    for (auto& entry : deferred) {
        heap_.push(std::move(entry));
    }
}

void Scheduler::runFrameTimers(Nanos end, Nanos dt)
{
    // The count is fixed first, so timers added by callbacks wait for the next step; each timer is
    // copied because adding may reallocate the list.
    std::size_t count = frameTimers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> timer = frameTimers_[i];
        // This deadline only holds back the first run; it does not advance, so once reached the
        // timer runs every step.
        if (timer->cancelled || timer->paused || timer->earliestStep > stepCount_
            || timer->deadline > end + kTimeTolerance) {
            continue;
        }
        bool last = !timer->forever && --timer->runsLeft == 0;
        fire(timer, static_cast<float>(toSeconds(dt)));
        if (last) {
            cancel(timer);
        }
    }
    // Cancelled timers leave the list only here, so indices stay valid during the loop.
    std::erase_if(frameTimers_, [](auto& t) { return t->cancelled; });
}

void Scheduler::fire(const std::shared_ptr<Timer>& timer, float dt)
{
    // The closure stays intact even if it cancels its own timer: cancelled closures are only dropped
    // after the step (flushGraveyard).
    if (timer->callback) {
        timer->callback(dt);
    }
}

// Cancelled timers are not counted, even in mid-step, as cancel() removes them from byTarget_ at
// once.
std::size_t Scheduler::getTimerCount() const
{
    std::size_t count = 0;
    for (auto& [target, timers] : byTarget_) {
        count += timers.size();
    }
    return count;
}

} // namespace engine
