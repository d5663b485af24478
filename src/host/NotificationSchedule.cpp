/*
 * Plans local notifications in two steps: plan turns the switch, the bonus countdown and the
 * holiday table into a list without calling the host, and scheduleNotifications gathers those
 * inputs and passes the entries on through NativeHelper. An entry carries either a delay or a
 * calendar date, and isDated decides which host overload receives it.
 */
#include "host/NotificationSchedule.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"

namespace {

constexpr const char* kPlayBody = "Tap to play Pellamor!";
constexpr std::int64_t kOneDay = 86400;

struct Holiday {
    int id;
    int year; // 0: every year
    int month;
    int day;
    const char* title;
};

// The row order is the order in which plan lists the holidays. Each id must differ from the others
// and from kDailyBonusId, because the host replaces a notification of the same id.
constexpr Holiday kHolidays[] = {
    { 1000101, 0, 1, 1, "🎉Happy New Year!" },
    { 1000214, 0, 2, 14, "💝Happy Valentine's Day!" },
    { 1001031, 0, 10, 31, "🎃Happy Halloween!" },
    { 1001224, 0, 12, 24, "🎁Happy Holidays!" },
    { 2400004, 2024, 5, 12, "💐Happy Mother's Day!" },
    { 2400005, 2024, 6, 16, "👔Happy Father's Day!" },
    { 2400006, 2024, 11, 28, "🎁Happy Thanksgiving!" },
    { 2500001, 2025, 1, 29, "🎉Happy Lunar New Year!" },
    { 2500003, 2025, 4, 20, "🐣Happy Easter!" },
    { 2500004, 2025, 5, 11, "💐Happy Mother's Day!" },
};

// The holiday's date this year at the current time of day, or next year when that is less than a
// day ahead; -1 when the calendar cannot hold it.
std::time_t nextYearly(const Holiday& holiday, std::time_t now, const engine::Clock& clock)
{
    std::tm local = clock.localTime(now);
    // The table counts months from 1 but std::tm from 0, so December is 12 there and 11 here.
    local.tm_mon = holiday.month - 1;
    local.tm_mday = holiday.day;
    // Let the zone decide daylight saving for the new date, so the time of day stays as it is.
    local.tm_isdst = -1;
    std::time_t moment = clock.makeLocalTime(local);
    // For a 24 December holiday, planning on 23 December gives exactly 86400 seconds and keeps
    // this year, while planning on the 24th gives 0 and moves on a year. Without the -1 test a
    // failed conversion would look like a date long past.
    if (moment != -1 && moment - now < kOneDay) {
        ++local.tm_year;
        moment = clock.makeLocalTime(local);
    }
    return moment;
}

} // namespace

std::vector<PlannedNotification> NotificationSchedule::plan(
    bool notificationsOn, float bonusDate, std::time_t now, const engine::Clock& clock)
{
    std::vector<PlannedNotification> planned;
    if (!notificationsOn) {
        return planned;
    }
    if (bonusDate > 0) {
        planned.push_back({ kDailyBonusId, static_cast<std::int64_t>(bonusDate), 0, 0, 0, kDailyBonusTitle,
            kDailyBonusBody });
    }
    for (const Holiday& holiday : kHolidays) {
        if (holiday.year != 0) {
            planned.push_back(
                { holiday.id, 0, holiday.year, holiday.month, holiday.day, holiday.title, kPlayBody });
            continue;
        }
        const std::time_t moment = nextYearly(holiday, now, clock);
        if (moment == -1) {
            engine::Log::print("Notification %d: no date for %d-%d", holiday.id, holiday.month, holiday.day);
            continue;
        }
        planned.push_back(
            { holiday.id, static_cast<std::int64_t>(moment - now), 0, 0, 0, holiday.title, kPlayBody });
    }
    return planned;
}

void scheduleNotifications()
{
    const engine::KeyValueStore* store = NativeHelper::keyValueStore();
    const bool on = store ? store->getBool(NotificationSchedule::kSwitchKey, true) : true;
    const float bonusDate = UserData::getInstance()->playerData.bonusDate;
    const engine::Clock& clock = NativeHelper::clock();
    // Must be a named variable: it then lives past the loop, while a temporary would end at once
    // and each notification would get its own log line.
    const NativeHelper::NotificationBatch batch;
    for (const PlannedNotification& n :
        NotificationSchedule::plan(on, bonusDate, clock.nowSeconds(), clock)) {
        if (n.isDated()) {
            NativeHelper::scheduleNotification(n.id, n.year, n.month, n.day, n.title, n.body);
        } else {
            NativeHelper::scheduleNotification(n.id, n.delaySeconds, n.title, n.body);
        }
    }
}

void cancelAllNotifications()
{
    NativeHelper::unscheduleAllNotifications();
}
