/*
 * Merges the round's timed steps into one timeline. The driver repeatedly picks the earliest step
 * due, moves the clock to that step's own time and runs it, which may queue or cancel later steps.
 * Call and tick times follow from counters, while opponents' reports and a delayed end are kept as
 * absolute times. Bingos from outside are stamped with the time reached so far, so the clock has
 * to be advanced before they are passed in.
 */
#include "bingo/rules/RoundDriver.h"

#include <utility>

RoundDriver::RoundDriver(RoundRules& round, AutoPlayerRules& opponents, WallClock wallClock, CallGate mayCall)
    : round_(round)
    , opponents_(opponents)
    , wallClock_(std::move(wallClock))
    , mayCall_(std::move(mayCall))
{
    // Each opponent's card reports one bingo at most: the round's reports need no more room than this.
    reports_.reserve(static_cast<std::size_t>(opponents_.totalCards()));
    advanced_.reserve(kEventsAhead);
    playerBingos_.reserve(kEventsAhead);
    opponentBingos_.reserve(kEventsAhead);
}

const std::vector<RoundDriver::Event>& RoundDriver::advanceTo(Time t)
{
    std::vector<Event>& events = advanced_;
    events.clear();
    Time at { 0 };
    // The next step is chosen afresh after each run, because a step can queue a report that is
    // itself due by t, or end the round.
    for (Step step = nextStep(t, at); step != Step::None; step = nextStep(t, at)) {
        now_ = at;
        run(step, events);
    }
    if (t > now_) {
        now_ = t;
    }
    return events;
}

const std::vector<RoundDriver::Event>& RoundDriver::playerBingo()
{
    std::vector<Event>& events = playerBingos_;
    events.clear();
    const RoundRules::Bingo bingo = round_.addBingo();
    if (!bingo.counted) {
        return events;
    }
    events.push_back({ now_, EventKind::PlayerBingo, bingo.place, bingo.bingosLeft });
    const Time end = now_ + RoundSchedule::kFinishDelay;
    // Only an earlier end replaces a pending one: with a 1.5 s delay, winning bingos at 60 s and
    // 61 s still end the round at 61.5 s.
    if (bingo.finishes && (!finishAt_ || end < *finishAt_)) {
        finishAt_ = end;
    }
    return events;
}

const std::vector<RoundDriver::Event>& RoundDriver::opponentBingo()
{
    std::vector<Event>& events = opponentBingos_;
    events.clear();
    if (!stopped_) {
        report(events);
    }
    return events;
}

void RoundDriver::stop()
{
    round_.abandon();
    stopped_ = true;
    reports_.clear();
    finishAt_.reset();
}

// The earliest step due by the limit; the order of the checks breaks ties.
RoundDriver::Step RoundDriver::nextStep(Time limit, Time& at) const
{
    Step best = Step::None;
    if (stopped_) {
        return best;
    }
    const auto consider = [&](Step step, Time time) {
        // The strict comparison lets the step considered first win a tie. Until a step is chosen,
        // at still holds the previous step's time, so it is not compared.
        if (time <= limit && (best == Step::None || time < at)) {
            best = step;
            at = time;
        }
    };
    if (!started_) {
        consider(Step::Start, RoundSchedule::kStartDelay);
    }
    if (round_.isRunning() && !callingStopped_ && callRuns_ < RoundSchedule::kCallRuns) {
        consider(Step::Call, RoundSchedule::callTime(callRuns_));
    }
    if (round_.isRunning()) {
        consider(Step::Tick, RoundSchedule::tickTime(ticks_));
    }
    // Not tied to a running round: reports left over after the end still come due, but the round
    // does not count them, so they make no event.
    if (!reports_.empty()) {
        consider(Step::Report, reports_[earliestReport()].due);
    }
    if (finishAt_) {
        consider(Step::Finish, *finishAt_);
    }
    return best;
}

void RoundDriver::run(Step step, std::vector<Event>& events)
{
    switch (step) {
    case Step::Start:
        started_ = true;
        round_.start();
        events.push_back({ now_, EventKind::Start, 0, round_.bingosLeft() });
        break;
    case Step::Call: {
        if (mayCall_ && !mayCall_()) {
            stop();
            events.push_back({ now_, EventKind::CallRefused, 0, round_.bingosLeft() });
            break;
        }
        // Counted even when no number comes out, since the count sets the next call's time;
        // otherwise this call would stay due and advanceTo would loop forever.
        ++callRuns_;
        const RoundRules::Call call = round_.callNumber();
        if (call.number) {
            opponents_.setLastNumber(*call.number);
            events.push_back({ now_, EventKind::Call, *call.number, round_.bingosLeft() });
        }
        if (call.stopped) {
            callingStopped_ = true;
            events.push_back({ now_, EventKind::CallingStopped, 0, round_.bingosLeft() });
        }
        // This end comes at once, without the delay a player's winning bingo gets.
        if (call.finishes) {
            finish(events);
        }
        break;
    }
    case Step::Tick:
        ++ticks_;
        // A call due at the same time has already run, so the opponents daub its number in this
        // tick.
        for (const AutoPlayerRules::BingoReport& report : opponents_.updateAuto(wallClock_(now_))) {
            // A tick at 30 s with a delay of 1200 ms queues a report for 31.2 s.
            reports_.push_back({ now_ + report.delay, reportsQueued_++ });
        }
        break;
    case Step::Report:
        reports_.erase(reports_.begin() + static_cast<std::ptrdiff_t>(earliestReport()));
        report(events);
        break;
    case Step::Finish:
        finishAt_.reset();
        finish(events);
        break;
    case Step::None:
        break;
    }
}

void RoundDriver::report(std::vector<Event>& events)
{
    const RoundRules::Bingo bingo = round_.autoBotCallBack();
    if (bingo.counted) {
        events.push_back({ now_, EventKind::OpponentBingo, bingo.place, bingo.bingosLeft });
    }
    if (bingo.finishes) {
        finish(events);
    }
}

void RoundDriver::finish(std::vector<Event>& events)
{
    // The round accepts its end once, so a second path leading here adds no further event.
    if (round_.finishGame()) {
        events.push_back({ now_, EventKind::Finish, 0, round_.bingosLeft() });
    }
    finishAt_.reset();
}

// Reports fall due in time order, and those due together in the order they were made.
std::size_t RoundDriver::earliestReport() const
{
    // The list is in order of making, not of due time: a report made at 10 s with a 4 s delay
    // falls after one made at 10.5 s with a 1 s delay. Callers make sure the list is not empty.
    std::size_t best = 0;
    for (std::size_t i = 1; i < reports_.size(); ++i) {
        const PendingReport& r = reports_[i];
        const PendingReport& b = reports_[best];
        if (r.due < b.due || (r.due == b.due && r.order < b.order)) {
            best = i;
        }
    }
    return best;
}
