#pragma once

#include <chrono>

/// When the timed steps of a round fall, in milliseconds after the round entered the stage: the
/// start signal 0.3 s in; 3 s after it the first number call and the first opponent tick; then a
/// call every 5 s (75 repeats after the first run, the last of which finds nothing left to call)
/// and an opponent tick every 0.5 s.
class RoundSchedule {
public:
    using Time = std::chrono::milliseconds;

    /// From entering the stage to the start signal ("ready", "go").
    static constexpr Time kStartDelay { 300 };

    /// From the start signal to the first call and the first opponent tick.
    static constexpr Time kFirstStepDelay { 3000 };

    /// Between two number calls.
    static constexpr Time kCallInterval { 5000 };

    /// Between two opponent ticks.
    static constexpr Time kTickInterval { 500 };

    /// Runs of the calling step: the first and 75 repeats.
    static constexpr int kCallRuns = 76;

    /// From the player's winning bingo to the end of the round.
    static constexpr Time kFinishDelay { 1500 };

    /// Whether the start signal has come by time t.
    static bool hasStarted(Time t) { return t >= kStartDelay; }

    /// Time of the calling step's run k (0 is the first).
    static Time callTime(int k);

    /// Runs of the calling step due by time t (inclusive), 0 to kCallRuns.
    static int callsDueBy(Time t);

    /// Time of opponent tick k (0 is the first).
    static Time tickTime(long long k);

    /// Opponent ticks due by time t (inclusive); the round stops them at its end.
    static long long ticksDueBy(Time t);

    RoundSchedule() = delete;
};
