#pragma once

#include "host/PlannedNotification.h"

#include <ctime>
#include <vector>

namespace engine {
class Clock;
}

/// The local notifications that bring the player back: the daily bonus when it can be collected, a
/// greeting on four holidays every year, and greetings on a few holidays of given years.
class NotificationSchedule {
public:
    /// The key-value store switch (default true) the player turns in the settings.
    static constexpr const char* kSwitchKey = "isNotificationOn";
    /// The daily bonus notification's id; the lobby plans it again after each claim.
    static constexpr int kDailyBonusId = 100;
    static constexpr const char* kDailyBonusTitle = "🎁Daily Bonus!";
    static constexpr const char* kDailyBonusBody = "Tap to collect Daily Bonus!";

    /// Every notification to plan at `now`, in the order they go to the host: nothing when notifications
    /// are off; the daily bonus when `bonusDate` (seconds until it is ready) is above 0; the yearly
    /// greetings, each at the time of day of `now` on its date at least a day ahead; the dated ones.
    static std::vector<PlannedNotification> plan(
        bool notificationsOn, float bonusDate, std::time_t now, const engine::Clock& clock);
};

/// Plans every notification through the host, from the switch, the profile's bonus countdown and the
/// clock service; the host replaces notifications of the same id.
void scheduleNotifications();

/// Removes every planned notification from the host.
void cancelAllNotifications();
