/*
 * Drives the static NativeHelper against a scripted FakeHostBridge, checking which host method a
 * call reaches with which arguments and what later host events hand to the kept callbacks. A
 * method not yet offered to the bridge plays a host without that feature, so several tests act
 * once before the offer and once after it, seeing first the fallback and then the real path.
 * NativeHelper's state is shared by the whole process, so the fixture resets it around each test.
 */
#include "host/NativeHelper.h"

#include "FakeHostBridge.h"
#include "HostStringOperations.h"
#include "LogLines.h"
#include "app/ScreenRegistry.h"
#include "data/Helpers.h"
#include "engine/core/Services.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeRandomSource.h"

#include <gtest/gtest.h>

namespace {

using hosttest::FakeHostBridge;

// The members exist before SetUp runs and outlive TearDown, so the host pointer given to
// NativeHelper stays valid until the reset.
class NativeHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NativeHelper::reset();
        NativeHelper::setHost(&host);
    }
    void TearDown() override { NativeHelper::reset(); }

    FakeHostBridge host;
    hosttest::LogLines log;
};

TEST_F(NativeHelperTest, StringValuesComeFromTheirHostMethodsOrAreEmpty)
{
    // Each operation is read before and after its offer, so a missing method must not be
    // remembered as a lasting empty answer. The Java name comes from the table because it can
    // differ: getFacebookToken calls getAccessToken.
    for (const hosttest::HostStringOperation& c : hosttest::kHostStringOperations) {
        EXPECT_EQ(c.read(), "") << c.method;
        host.offerString(c.method, std::string("value of ") + c.method);
        EXPECT_EQ(c.read(), std::string("value of ") + c.method);
    }
    // A host without a method is mentioned once, not on every call.
    EXPECT_EQ(log.exactly("Host method getBundleID is missing"), 1);
}

TEST_F(NativeHelperTest, ConnectionIsAssumedWithoutHostSupport)
{
    EXPECT_TRUE(NativeHelper::isConnected());
    host.offerBool("isConnected", false);
    EXPECT_FALSE(NativeHelper::isConnected());
}

TEST_F(NativeHelperTest, PurchaseWithoutHostSupportFailsAtOnceWithCode100)
{
    // Collecting the codes checks the number of calls too: { 100 } means the callback ran exactly
    // once, before purchaseProduct returned, as nothing is drained in between.
    std::vector<int> codes;
    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.coins1000", 42,
        [&](engine::HttpClient* client, engine::HttpResponse* response, int code) {
            EXPECT_EQ(client, nullptr);
            EXPECT_EQ(response, nullptr);
            codes.push_back(code);
        });
    EXPECT_EQ(codes, std::vector<int> { 100 });
}

TEST_F(NativeHelperTest, PurchaseHandsProductAndUserToTheHostAndWaits)
{
    // The JNI signature takes a String and an int and returns nothing, so the outcome can only
    // come later, through the kept callback.
    host.offerVoid("purchaseProduct", "(Ljava/lang/String;I)V");
    int answers = 0;
    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.chips50", 42,
        [&](engine::HttpClient*, engine::HttpResponse*, int) { ++answers; });
    EXPECT_EQ(answers, 0);
    const auto calls = host.callsOf("purchaseProduct");
    ASSERT_EQ(calls.size(), 1u);
    const auto& arguments = calls[0].arguments;
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(std::get<std::string>(arguments[0]), "com.corvane.pellamor.iap.chips50");
    EXPECT_EQ(std::get<std::int32_t>(arguments[1]), 42);
    EXPECT_TRUE(NativeHelper::callback_purchaseProduct);
}

TEST_F(NativeHelperTest, PermissionIsGrantedAtOnceWithoutHostSupportAndKeptForLaterGrants)
{
    int grants = 0;
    NativeHelper::requestNotificationPermission([&] { ++grants; });
    EXPECT_EQ(grants, 1);

    host.offerVoid("requestNotificationPermission", "()V");
    NativeHelper::requestNotificationPermission([&] { grants += 10; });
    EXPECT_EQ(grants, 1);
    NativeHelper::onNotificationPermissionGranted();
    NativeHelper::onNotificationPermissionGranted();
    // 1 + 10 + 10: a grant does not empty the slot, and the first callback has been replaced, or
    // it would have added 1 more each time.
    EXPECT_EQ(grants, 21);
}

TEST_F(NativeHelperTest, OnlyTheLatestFacebookLoginHearsTheTokenWhichIsNeverLogged)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    NativeHelper::loginFacebook([&](const std::string& token) { first.push_back(token); });
    EXPECT_FALSE(NativeHelper::callback_loginFacebook) << "kept although the host cannot log in";

    host.offerVoid("loginFacebook", "()V");
    NativeHelper::loginFacebook([&](const std::string& token) { first.push_back(token); });
    NativeHelper::loginFacebook([&](const std::string& token) { second.push_back(token); });
    NativeHelper::onLoginFacebook("EAAtok3n");
    NativeHelper::onLoginFacebook("EAAtok3n-again");
    EXPECT_TRUE(first.empty());
    // Both tokens arrive at the second callback, so answering a login does not clear its slot.
    EXPECT_EQ(second, (std::vector<std::string> { "EAAtok3n", "EAAtok3n-again" }));
    EXPECT_FALSE(log.mention("EAAtok3n"));
}

TEST_F(NativeHelperTest, NotificationWithDelayReachesTheHostAfterTheLogLine)
{
    host.offerVoid("scheduleNotification", "(IJLjava/lang/String;Ljava/lang/String;)V");
    NativeHelper::scheduleNotification(
        100, std::int64_t { 3600 }, "🎁Daily Bonus!", "Tap to collect Daily Bonus!");
    EXPECT_EQ(log.exactly("Call scheduleNotification"), 1);
    const auto calls = host.callsOf("scheduleNotification");
    ASSERT_EQ(calls.size(), 1u);
    // The comparison covers the type held by each argument as well as its value: the id travels as
    // 32 bits, the delay as 64.
    EXPECT_EQ(calls[0].arguments,
        (std::vector<HostArgument> { std::int32_t { 100 }, std::int64_t { 3600 },
            std::string("🎁Daily Bonus!"), std::string("Tap to collect Daily Bonus!") }));
}

TEST_F(NativeHelperTest, DatedNotificationFiresAtARandomHourOnThatDate)
{
    engine::Services services;
    auto* clock = new engine::FakeClock(1700000000); // 14 November 2023
    auto* random = new engine::FakeRandomSource;
    services.setClock(std::unique_ptr<engine::Clock>(clock));
    services.setRandom(std::unique_ptr<engine::RandomSource>(random));
    NativeHelper::setServices(&services);

    // 29 ≡ 5 (mod 12): 15:00. Years already gone twice over give a negative delay.
    struct Case {
        std::uint32_t roll;
        int year, month, day, hour;
    };
    // The hour is 10 plus the roll modulo 12, so it lies between 10 and 21: roll 0 gives 10:00,
    // roll 11 gives 21:00.
    const Case cases[] = { { 29, 2024, 5, 12, 15 }, { 0, 2024, 11, 28, 10 }, { 11, 2021, 6, 16, 21 } };
    for (const Case& c : cases) {
        random->push({ c.roll });
        NativeHelper::scheduleNotification(
            7, c.year, c.month, c.day, "💐Happy Mother's Day!", "Tap to play Pellamor!");
        const std::int64_t now = clock->nowSeconds();
        const std::int64_t expected = getDateTime(c.year, c.month, c.day, c.hour, 0, 0, now) - now;
        // The fake records the call even though this test never offered scheduleNotification.
        const auto& arguments = host.calls.back().arguments;
        ASSERT_EQ(arguments.size(), 4u);
        EXPECT_EQ(std::get<std::int64_t>(arguments[1]), expected) << c.year << "-" << c.month;
        EXPECT_EQ(std::get<std::string>(arguments[2]), "💐Happy Mother's Day!");
    }
    // The last call is the 2021 case: a date in the past is handed on with its negative delay,
    // neither dropped nor raised to zero.
    EXPECT_LT(std::get<std::int64_t>(host.calls.back().arguments[1]), 0);
    EXPECT_EQ(log.exactly("Call scheduleNotification"), 3);
}

TEST_F(NativeHelperTest, VoidOperationsCallTheirHostMethodsAndAndroidOnlyOnesDoNothing)
{
    NativeHelper::unscheduleAllNotifications();
    NativeHelper::logoutFacebook();
    NativeHelper::showShareLink("https://pellamor.example/invite?id=7");
    NativeHelper::restoreProduct([](engine::HttpClient*, engine::HttpResponse*, int) { FAIL(); });
    NativeHelper::loginApple([](const std::string&) { FAIL(); });
    NativeHelper::logoutApple();
    EXPECT_EQ(NativeHelper::getAppleUserInfo(), "");

    // Only the three operations before restoreProduct reach the host, recorded in the order they
    // were made, which the indexes below rely on.
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].method, "unscheduleAllNotifications");
    EXPECT_EQ(host.calls[0].signature, "()V");
    EXPECT_EQ(host.calls[1].method, "logoutFacebook");
    EXPECT_EQ(host.calls[2].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host.calls[2].arguments,
        std::vector<HostArgument> { std::string("https://pellamor.example/invite?id=7") });
}

TEST_F(NativeHelperTest, TurningTheDeviceRestartsUnlessARoundIsPlayed)
{
    bool playing = true;
    ScreenRegistry::setRoundCheck([&] { return playing; });
    NativeHelper::onOrientationChanged();
    EXPECT_TRUE(host.callsOf("restartApplication").empty());
    playing = false;
    NativeHelper::onOrientationChanged();
    // One call in total: the turn made during the round is dropped, not caught up on once the
    // round is over.
    ASSERT_EQ(host.callsOf("restartApplication").size(), 1u);
    EXPECT_EQ(host.callsOf("restartApplication")[0].signature, "()V");
    // The check refers to the local variable playing, so it is removed before that goes out of
    // scope.
    ScreenRegistry::reset();
}

} // namespace
