/*
 * Runs the notification plan against a fake host and compares the ids, texts and delays that
 * arrive there. The fixture fixes the clock, the random source and the stored settings, since the
 * plan depends on all three, and routes NativeHelper to the same services. The tests then set the
 * bonus countdown, the on/off switch or the local time, call scheduleNotifications, and read the
 * result back from the host's recorded calls through sent and delayOf.
 */
#include "host/NotificationSchedule.h"

#include "DirectorServices.h"
#include "FakeHostBridge.h"
#include "LogLines.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeRandomSource.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using hosttest::FakeHostBridge;

constexpr const char* kSignature = "(IJLjava/lang/String;Ljava/lang/String;)V";

// Seconds since 1970 of a UTC calendar moment.
std::time_t utc(int year, int month, int day, int hour)
{
    // The zeroed struct leaves minutes and seconds at 0. Years count from 1900 and months from 0,
    // so June 2026 is stored as 126 and 5; timegm then reads the fields as UTC, whatever the
    // machine's time zone.
    std::tm moment {};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    return timegm(&moment);
}

class NotificationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string store = ::testing::TempDir() + "pellamor-notification-schedule.json";
        // All tests of this fixture share one file name, so a switch saved by an earlier test has
        // to be gone before the store opens the file.
        std::remove(store.c_str());
        services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(store));
        services.setClock(std::unique_ptr<engine::Clock>(clock));
        services.setRandom(std::unique_ptr<engine::RandomSource>(random));
        NativeHelper::reset();
        NativeHelper::setServices(&services);
        NativeHelper::setHost(&host);
        host.offerVoid("scheduleNotification", kSignature);
        host.offerVoid("unscheduleAllNotifications", "()V");
    }
    void TearDown() override { NativeHelper::reset(); }

    // What reached the host: id -> delay, in the order sent.
    std::vector<std::pair<int, std::int64_t>> sent() const
    {
        std::vector<std::pair<int, std::int64_t>> calls;
        for (const auto& call : host.callsOf("scheduleNotification")) {
            calls.emplace_back(
                std::get<std::int32_t>(call.arguments[0]), std::get<std::int64_t>(call.arguments[1]));
        }
        return calls;
    }

    std::int64_t delayOf(int id) const
    {
        // Returns the first match, so a test that plans more than once has to clear the host's
        // calls in between. An id that was not sent fails the test but lets it run on with 0.
        for (const auto& [sentId, delay] : sent()) {
            if (sentId == id) {
                return delay;
            }
        }
        ADD_FAILURE() << "notification " << id << " not sent";
        return 0;
    }

    engine::FakeClock* clock = new engine::FakeClock(utc(2026, 6, 1, 12));
    engine::FakeRandomSource* random = new engine::FakeRandomSource(3);
    hosttest::DirectorServices director;
    engine::Services& services = director.get();
    FakeHostBridge host;
    hosttest::LogLines log;
};

TEST_F(NotificationScheduleTest, PlansTheWholeTableInOrderWithItsTexts)
{
    UserData::getInstance()->playerData.bonusDate = 3600.9f;
    scheduleNotifications();

    // The order is part of the check: bonus first, then the yearly greetings, then the dated ones.
    // The yearly ids end in month and day, as in 1001031 for 31 October.
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        { 100, "🎁Daily Bonus!", "Tap to collect Daily Bonus!" },
        { 1000101, "🎉Happy New Year!", "Tap to play Pellamor!" },
        { 1000214, "💝Happy Valentine's Day!", "Tap to play Pellamor!" },
        { 1001031, "🎃Happy Halloween!", "Tap to play Pellamor!" },
        { 1001224, "🎁Happy Holidays!", "Tap to play Pellamor!" },
        { 2400004, "💐Happy Mother's Day!", "Tap to play Pellamor!" },
        { 2400005, "👔Happy Father's Day!", "Tap to play Pellamor!" },
        { 2400006, "🎁Happy Thanksgiving!", "Tap to play Pellamor!" },
        { 2500001, "🎉Happy Lunar New Year!", "Tap to play Pellamor!" },
        { 2500003, "🐣Happy Easter!", "Tap to play Pellamor!" },
        { 2500004, "💐Happy Mother's Day!", "Tap to play Pellamor!" },
    };
    const auto calls = host.callsOf("scheduleNotification");
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(std::get<std::int32_t>(calls[k].arguments[0]), std::get<0>(expected[k]));
        EXPECT_EQ(std::get<std::string>(calls[k].arguments[2]), std::get<1>(expected[k]));
        EXPECT_EQ(std::get<std::string>(calls[k].arguments[3]), std::get<2>(expected[k]));
    }
    EXPECT_EQ(delayOf(100), 3600) << "the bonus countdown, truncated";
    // The whole plan is one line in the log, with its count, not a line per notification.
    EXPECT_EQ(log.exactly("Call scheduleNotification: 11 notifications planned"), 1);
    // Whole lines are compared, so the summary line above does not count as a match here.
    EXPECT_EQ(log.exactly("Call scheduleNotification"), 0);

    // The four yearly greetings fall on four different moments.
    std::set<std::int64_t> yearly;
    for (int id : { 1000101, 1000214, 1001031, 1001224 }) {
        yearly.insert(delayOf(id));
    }
    EXPECT_EQ(yearly.size(), 4u);

    // Planned in 2026, every dated holiday and the year after it have passed: still sent, in the past.
    for (int id : { 2400004, 2400005, 2400006, 2500001, 2500003, 2500004 }) {
        EXPECT_LT(delayOf(id), 0) << id;
    }
}

TEST_F(NotificationScheduleTest, NothingIsPlannedWhenNotificationsAreOffAndNoBonusWhenItIsReady)
{
    // A running countdown would normally add the bonus reminder, so an empty result shows that the
    // switch holds back that one too.
    UserData::getInstance()->playerData.bonusDate = 500;
    services.keyValueStore().setBool("isNotificationOn", false);
    scheduleNotifications();
    EXPECT_TRUE(sent().empty());

    services.keyValueStore().setBool("isNotificationOn", true);
    UserData::getInstance()->playerData.bonusDate = 0;
    scheduleNotifications();
    // One fewer than the 11 of a full plan. The first run sent nothing, so all ten belong to the
    // second.
    ASSERT_EQ(sent().size(), 10u);
    EXPECT_EQ(sent().front().first, 1000101) << "a ready bonus needs no reminder";

    cancelAllNotifications();
    // Exactly one also shows that neither run of scheduleNotifications above cancelled anything by
    // itself.
    EXPECT_EQ(host.callsOf("unscheduleAllNotifications").size(), 1u);
}

TEST_F(NotificationScheduleTest, YearlyGreetingKeepsTheTimeOfDayAtLeastADayAhead)
{
    struct Case {
        const char* what;
        std::time_t localNow; // the local calendar moment as if it were UTC
        long utcOffset;
        int id;
        std::time_t localTarget;
    };
    // A greeting keeps the current time of day and moves to next year if its day is less than 24
    // hours ahead. On 1 January at 10:00 New Year is 0 s away, so it goes to 2027, 365 days on;
    // from 23 December 11:00 to the 24th is exactly 86400 s, which still counts as this year.
    const Case cases[] = {
        { "on New Year's Day itself: next year", utc(2026, 1, 1, 10), 0, 1000101, utc(2027, 1, 1, 10) },
        { "on 31 December: Halloween next year", utc(2026, 12, 31, 10), 0, 1001031, utc(2027, 10, 31, 10) },
        { "on 31 December: New Year tomorrow is a day ahead", utc(2026, 12, 31, 10), 0, 1000101,
            utc(2027, 1, 1, 10) },
        { "Valentine's Day later this year", utc(2026, 1, 5, 18), 0, 1000214, utc(2026, 2, 14, 18) },
        { "exactly a day ahead: this year", utc(2026, 12, 23, 11), 0, 1001224, utc(2026, 12, 24, 11) },
        { "local time in a zone east of UTC", utc(2026, 1, 1, 10), 9 * 3600, 1000101, utc(2027, 1, 1, 10) },
    };
    for (const Case& c : cases) {
        // Without this, delayOf would find the call of the previous case first.
        host.calls.clear();
        clock->setUtcOffset(c.utcOffset);
        // The clock runs in UTC, so the offset is taken off: 10:00 local at +9 hours is set as
        // 01:00.
        clock->set(c.localNow - c.utcOffset);
        scheduleNotifications();
        EXPECT_EQ(delayOf(c.id), c.localTarget - c.localNow) << c.what;
    }
}

} // namespace
