#pragma once

#include "bingo/rules/AutoPlayerRules.h"
#include "bingo/rules/RoundRules.h"
#include "deal/RoundSchedule.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// Runs a round's timed steps on its clock: the start signal, the number calls, the opponents'
/// ticks, their delayed bingo reports and the end, in time order. The round screen advances it by
/// the time of each frame and plays the events it returns; tests advance it in steps of any size.
/// The player's bingos come in through `playerBingo`.
///
///     RoundDriver driver(rules, opponents, wallClock, [] { return hostIsOnline(); });
///     for (const RoundDriver::Event& e : driver.advanceTo(elapsed)) show(e);
class RoundDriver {
public:
    using Time = RoundSchedule::Time;

    /// The wall-clock second at a round time (the opponents space their power items by it).
    using WallClock = std::function<std::int64_t(Time roundTime)>;

    /// Asked before each number call whether the round may go on (the game is online only); no
    /// gate lets every call through.
    using CallGate = std::function<bool()>;

    /// What happened.
    enum class EventKind {
        Start,
        Call,
        CallingStopped,
        OpponentBingo,
        PlayerBingo,
        Finish,
        /// The gate refused a call: nothing was called and the round is stopped (see `stop`).
        CallRefused,
    };

    /// One step of the round. `value` is the number called or the place of a bingo.
    struct Event {
        Time time { 0 };
        EventKind kind = EventKind::Start;
        int value = 0;
        int bingosLeft = 0;

        friend bool operator==(const Event&, const Event&) = default;
    };

    /// Drives the round and its opponents (both must outlive the driver).
    RoundDriver(RoundRules& round, AutoPlayerRules& opponents, WallClock wallClock, CallGate mayCall = {});

    // The events each call returns stay valid until the next call of the same kind: the driver keeps
    // a list for each, reused from call to call, so a round's frames allocate nothing for them.

    /// Runs every step due by time t (after entering the stage), in time order; at equal times the
    /// start comes first, then the call, the opponents' tick, their reports and the end.
    const std::vector<Event>& advanceTo(Time t);

    /// The player's accepted bingo at the current time; a winning one ends the round 1.5 s later.
    /// Nothing once the round is over.
    const std::vector<Event>& playerBingo();

    /// An opponent's bingo report arriving now, outside its own delay.
    const std::vector<Event>& opponentBingo();

    /// Ends the round for good without a result (the player leaves): no call, tick, report or end
    /// follows, the reports still waiting are dropped and the round books nothing more.
    void stop();

    /// Opponents' bingo reports still waiting out their delay.
    std::size_t waitingReports() const { return reports_.size(); }

    /// The time reached so far.
    Time now() const { return now_; }

private:
    enum class Step { None, Start, Call, Tick, Report, Finish };

    // Room kept in each list of events: more than a frame's steps ever make.
    static constexpr std::size_t kEventsAhead = 16;

    struct PendingReport {
        Time due;
        long long order;
    };

    Step nextStep(Time limit, Time& at) const;
    void run(Step step, std::vector<Event>& events);
    void finish(std::vector<Event>& events);
    std::size_t earliestReport() const;
    void report(std::vector<Event>& events);

    RoundRules& round_;
    AutoPlayerRules& opponents_;
    WallClock wallClock_;
    CallGate mayCall_;
    Time now_ { 0 };
    bool stopped_ = false;
    bool started_ = false;
    bool callingStopped_ = false;
    int callRuns_ = 0;
    long long ticks_ = 0;
    long long reportsQueued_ = 0;
    std::vector<PendingReport> reports_;
    std::optional<Time> finishAt_;
    std::vector<Event> advanced_;
    std::vector<Event> playerBingos_;
    std::vector<Event> opponentBingos_;
};
