#pragma once

#include <string>

/// The bad-bingo freeze of one card: 5 s during which the card takes no input. The widget calls
/// `tick()` `kTicks` times, the first at once and then every second, and shows `clockText`.
class FreezeClock {
public:
    /// Length of a freeze in seconds.
    static constexpr int kSeconds = 5;

    /// Ticks the widget runs per freeze, one second apart, the first at once.
    static constexpr int kTicks = kSeconds + 1;

    /// What one tick did.
    struct Tick {
        /// The card is released: the freeze is over.
        bool released = false;
        /// Seconds left to show on the clock.
        int secondsLeft = 0;
    };

    /// Starts a freeze; false (and nothing changes) while one is running.
    bool start();

    /// One tick: releases the card once the clock has run down, otherwise counts one second off.
    Tick tick();

    /// Whether a freeze is running.
    bool isFrozen() const { return frozen_; }

    /// Seconds left on the clock.
    int secondsLeft() const { return secondsLeft_; }

    /// The clock text, "00:%02d".
    static std::string clockText(int seconds);

private:
    bool frozen_ = false;
    int secondsLeft_ = 0;
};
