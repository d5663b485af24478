#pragma once

#include <cstdint>
#include <string>

/// One local notification the game plans: after a delay from now, or on a calendar date whose hour
/// the host bridge picks (NativeHelper's dated scheduleNotification).
struct PlannedNotification {
    int id = 0;
    /// Seconds from now; used when `year` is 0.
    std::int64_t delaySeconds = 0;
    /// The calendar date of a dated holiday; `year` 0 for a notification after a delay.
    int year = 0;
    int month = 0;
    int day = 0;
    std::string title;
    std::string body;

    bool isDated() const { return year != 0; }
    bool operator==(const PlannedNotification&) const = default;
};
