/*
 * Counts a card's freeze down by ticks rather than by reading a clock.
 */
#include "bingo/rules/FreezeClock.h"

#include <cstdio>

bool FreezeClock::start()
{
    if (frozen_) {
        return false;
    }
    frozen_ = true;
    secondsLeft_ = kSeconds;
    return true;
}

FreezeClock::Tick FreezeClock::tick()
{
    if (!frozen_) {
        return { true, secondsLeft_ };
    }
    // After start the ticks show 4, 3, 2, 1, 0, and the sixth finds 0 and releases.
    if (secondsLeft_ == 0) {
        frozen_ = false;
        return { true, 0 };
    }
    --secondsLeft_;
    return { false, secondsLeft_ };
}

std::string FreezeClock::clockText(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "00:%02d", seconds);
    return text;
}
