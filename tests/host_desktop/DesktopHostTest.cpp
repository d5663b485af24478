/*
 * Runs NativeHelper on top of the real DesktopHost, with real files for the key-value store and
 * the notification book but a fake clock, random source and entropy. The sandbox store, login and
 * permission request answer through the main thread queue, so tests check that nothing has
 * happened yet, drain the queue once as a frame would, and then look at the outcome. Purchase
 * reports end in a list of URLs instead of on the network. A relaunch is played by opening a
 * second store, host or book on the same file.
 */
#include "hosts/desktop/DesktopHost.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/testing/FakeRandomSource.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopNotificationBook.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// The key-value store of one test, in a file of its own under the test's temporary folder.
std::string storeFile()
{
    // The running test's name keeps the files of different tests apart; the fixture is built while
    // its test is already current, so the name is available here.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "pellamor-desktop-host/" + test->name() + ".json";
    engine::FileSystem::createDirectories(::testing::TempDir() + "pellamor-desktop-host");
    std::remove(path.c_str());
    return path;
}

class DesktopHostTest : public ::testing::Test {
protected:
    // The host is built from services before this body fills them, so it must look up the store
    // and clock when it needs them, not at construction.
    DesktopHostTest()
        : path(storeFile())
    {
        services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(path));
        services.setClock(std::make_unique<engine::FakeClock>(1718000000));
        services.setRandom(std::make_unique<engine::FakeRandomSource>(7));
        services.setEntropy(std::make_unique<engine::FakeEntropySource>());
        NativeHelper::reset();
        NativeHelper::setServices(&services);
        NativeHelper::setHost(&host);
        // With no user id in the profile, the one passed to purchaseProduct ends up in the report.
        NativeHelper::setProfileUserIdSource([] { return 0; });
        // Keeps the URL and drops the reply callback, so no server answer ever reaches a purchase
        // in these tests.
        NativeHelper::setReportSender(
            [this](engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback, Dispatch) {
                reports.push_back(request->url());
            });
        // The writable directory of this test: the notification book lives there.
        dataDir = path.substr(0, path.size() - 5) + "-data/";
        std::filesystem::remove_all(dataDir);
        services.fileSystem().setWritablePath(dataDir);
    }
    // Runs before the members are destroyed, so NativeHelper lets go while host and services still
    // exist.
    ~DesktopHostTest() override { NativeHelper::reset(); }

    // The purchase JSON inside a reported purchase's receipt.
    static rapidjson::Document purchaseOf(const std::string& url)
    {
        // Undoes the encoding from the outside in: decrypt, then base64. The 9 is the length of
        // "&receipt=", and everything after it is taken, so the receipt has to be the last
        // parameter.
        const std::string receipt
            = EncryptUtil::base64_decode(EncryptUtil::Decrypt(url.substr(url.find("&receipt=") + 9)));
        // Cuts from the first opening to the first closing brace, which is the whole purchase only
        // as long as it holds no nested object.
        const auto start = receipt.find('{');
        rapidjson::Document json;
        json.Parse(receipt.substr(start, receipt.find('}') + 1 - start).c_str());
        return json;
    }

    std::string path;
    std::string dataDir;
    engine::Services services;
    DesktopHost host { services };
    std::vector<std::string> reports;
};

TEST_F(DesktopHostTest, DeviceValuesAreStableAcrossLaunches)
{
    EXPECT_EQ(NativeHelper::getBundleID(), "com.corvane.Pellamor");
    const std::string deviceId = NativeHelper::getDeviceID();
    const std::string androidId = NativeHelper::getAndroidID();
    EXPECT_EQ(deviceId.size(), 32u);
    EXPECT_EQ(androidId.size(), 16u);
    EXPECT_NE(deviceId.substr(0, 16), androidId);
    EXPECT_EQ(NativeHelper::getDeviceID(), deviceId);

    // The next launch reads the same ids from the store's file.
    engine::Services nextLaunch;
    // The first store is still open and was never told to save, so finding the ids here shows they
    // were written when first made.
    nextLaunch.setKeyValueStore(std::make_unique<engine::KeyValueStore>(path));
    DesktopHost again(nextLaunch);
    NativeHelper::setHost(&again);
    EXPECT_EQ(NativeHelper::getDeviceID(), deviceId);
    EXPECT_EQ(NativeHelper::getAndroidID(), androidId);

    // The distribution's name (or the kernel's) and the firmware's product name (or the architecture).
    for (const std::string& value : { NativeHelper::getOSVersion(), NativeHelper::getDeviceModel() }) {
        EXPECT_FALSE(value.empty());
        EXPECT_EQ(value.find_first_of("\"\n"), std::string::npos) << value;
    }
    EXPECT_NE(NativeHelper::getDeviceInfo(), "");
    EXPECT_TRUE(NativeHelper::isConnected());
    host.config().connected = false;
    // The second host is still installed, so the changed setting only shows after switching back.
    NativeHelper::setHost(&host);
    EXPECT_FALSE(NativeHelper::isConnected());
}

TEST_F(DesktopHostTest, SandboxPurchaseIsReportedAtTheNextFrameWithAUniqueOrder)
{
    int answers = 0;
    auto answer = [&](engine::HttpClient*, engine::HttpResponse*, int) {
        ++answers;
    };
    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.coins1000", 42, answer);
    NativeHelper::purchaseProduct("com.corvane.pellamor.iap.chips50", 42, answer);
    EXPECT_TRUE(reports.empty()) << "the store answers at the next frame";
    // Drain returns how many tasks it ran: one answer per purchase.
    EXPECT_EQ(NativeHelper::mainThreadQueue().drain(), 2u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(answers, 0) << "only the server's reply answers a purchase";

    std::set<std::string> orders;
    for (const std::string& url : reports) {
        EXPECT_NE(url.find("?data=google::42::com.corvane.Pellamor&receipt="), std::string::npos);
        const rapidjson::Document purchase = purchaseOf(url);
        ASSERT_TRUE(purchase.IsObject()) << url;
        EXPECT_EQ(std::string(purchase["orderId"].GetString()).rfind("SANDBOX.", 0), 0u);
        // The time is in milliseconds; the 64-bit factor keeps the product, 1718000000000, from
        // overflowing an int.
        EXPECT_EQ(purchase["purchaseTime"].GetInt64(), std::int64_t { 1718000000 } * 1000);
        orders.insert(purchase["orderId"].GetString());
    }
    // Both purchases carry the same time, as checked above, so the time alone cannot be what tells
    // the orders apart.
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(
        std::string(purchaseOf(reports[1])["productId"].GetString()), "com.corvane.pellamor.iap.chips50");
}

TEST_F(DesktopHostTest, SandboxStoreFailureAnswersWithItsCode)
{
    host.config().storeSucceeds = false;
    host.config().storeFailureCode = 7;
    std::vector<int> codes;
    NativeHelper::purchaseProduct("coins1000", 42,
        [&](engine::HttpClient*, engine::HttpResponse*, int code) { codes.push_back(code); });
    EXPECT_TRUE(codes.empty());
    NativeHelper::mainThreadQueue().drain();
    // The configured code arrives unchanged, and only after the drain; a failed purchase leaves
    // nothing to report.
    EXPECT_EQ(codes, std::vector<int> { 7 });
    EXPECT_TRUE(reports.empty());
}

TEST_F(DesktopHostTest, SandboxFacebookLogsInAndOut)
{
    host.config().facebookToken = "EAA-sandbox";
    std::vector<std::string> tokens;
    NativeHelper::loginFacebook([&](const std::string& token) { tokens.push_back(token); });
    NativeHelper::mainThreadQueue().drain();
    EXPECT_EQ(tokens, std::vector<std::string> { "EAA-sandbox" });
    EXPECT_EQ(NativeHelper::getFacebookToken(), "EAA-sandbox");
    NativeHelper::logoutFacebook();
    EXPECT_EQ(NativeHelper::getFacebookToken(), "");

    host.config().facebookToken.clear(); // the player cancels: answered, with an empty token
    NativeHelper::loginFacebook([&](const std::string& token) { tokens.push_back(token); });
    EXPECT_EQ(NativeHelper::mainThreadQueue().drain(), 1u);
    EXPECT_EQ(tokens, (std::vector<std::string> { "EAA-sandbox", "" }));
}

TEST_F(DesktopHostTest, TheFacebookSessionOutlivesTheLaunchInAFileOnlyItsOwnerReads)
{
    host.config().facebookToken = "EAA-sandbox";
    NativeHelper::loginFacebook([](const std::string&) {});
    NativeHelper::mainThreadQueue().drain();

    // The next launch: a new host over the same store file, read again from disk.
    engine::Services relaunched;
    relaunched.setKeyValueStore(std::make_unique<engine::KeyValueStore>(path));
    DesktopHost next(relaunched);
    NativeHelper::setHost(&next);
    EXPECT_EQ(NativeHelper::getFacebookToken(), "EAA-sandbox");
    // The mask limits the comparison to the permission bits, and the equality rejects every bit
    // for group or others as well as an execute bit for the owner.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    NativeHelper::logoutFacebook();
    // A fresh store reads the file itself, so the token must be gone from disk, not just from the
    // running host.
    EXPECT_EQ(engine::KeyValueStore(path).getString(DesktopHost::kFacebookTokenKey), "");
    // The second host ends with this test body, before the fixture's destructor runs.
    NativeHelper::setHost(&host);
}

TEST_F(DesktopHostTest, EachSandboxFacebookAccountSignsInWithItsOwnToken)
{
    std::vector<std::string> tokens;
    // Accounts run from 1 to 4, and the first has no number in its token. Going out of order shows
    // that each login uses the account picked last; the refused 0 and 5 below leave that choice as
    // it was.
    for (int number : { 2, 1, 4 }) {
        ASSERT_TRUE(host.config().useFacebookAccount(number));
        NativeHelper::loginFacebook([&](const std::string& token) { tokens.push_back(token); });
        NativeHelper::mainThreadQueue().drain();
    }
    EXPECT_EQ(tokens,
        (std::vector<std::string> {
            "SANDBOX-FACEBOOK-TOKEN-2", "SANDBOX-FACEBOOK-TOKEN", "SANDBOX-FACEBOOK-TOKEN-4" }));
    EXPECT_FALSE(host.config().useFacebookAccount(0));
    EXPECT_FALSE(host.config().useFacebookAccount(5));
    EXPECT_EQ(host.config().facebookToken, "SANDBOX-FACEBOOK-TOKEN-4");
}

TEST_F(DesktopHostTest, NotificationBookKeepsNotificationsByIdInTheWritableDirectory)
{
    NativeHelper::scheduleNotification(
        100, std::int64_t { 600 }, "🎁Daily Bonus!", "Tap to collect Daily Bonus!");
    // The same id again replaces the earlier entry, so two remain: 100 now fires at 1718000000 +
    // 60, and the overdue one keeps its negative delay.
    NativeHelper::scheduleNotification(
        100, std::int64_t { 60 }, "🎁Daily Bonus!", "Tap to collect Daily Bonus!");
    NativeHelper::scheduleNotification(
        1000101, std::int64_t { -5 }, "🎉Happy New Year!", "Tap to play Pellamor!");
    ASSERT_EQ(host.notifications().size(), 2u);
    EXPECT_EQ(host.notifications().at(100).fireAt, 1718000060);
    EXPECT_EQ(host.notifications().at(1000101).delaySeconds, -5);

    // The next launch reads the same book from the file, emoji and all.
    const std::string file = dataDir + DesktopNotificationBook::kFileName;
    EXPECT_EQ(host.notificationBook().filePath(), file);
    const DesktopNotificationBook reopened(file);
    EXPECT_EQ(reopened.notifications().at(1000101).title, "🎉Happy New Year!");
    EXPECT_EQ(reopened.notifications().at(100).delaySeconds, 60);
    // Sorted by firing time, not by id: the clock stands at 06:13:20, so the delay of -5 s comes
    // first at 06:13:15 and 60 s follows at 06:14:20.
    EXPECT_EQ(reopened.describe(),
        " 1000101  2024-06-10 06:13:15 UTC  (delay -5 s)  🎉Happy New Year! | Tap to play Pellamor!\n"
        "     100  2024-06-10 06:14:20 UTC  (delay 60 s)  🎁Daily Bonus! | Tap to collect Daily Bonus!\n");
    EXPECT_FALSE(engine::FileSystem::exists(file + ".tmp")) << "written through a temporary file";

    NativeHelper::unscheduleAllNotifications();
    EXPECT_TRUE(host.notifications().empty());
    EXPECT_EQ(DesktopNotificationBook(file).describe(), "No notifications planned.\n");
}

TEST_F(DesktopHostTest, UnreadableNotificationBookStartsEmptyAndIsReplaced)
{
    const std::string file = dataDir + DesktopNotificationBook::kFileName;
    engine::FileSystem::createDirectories(dataDir);
    // Cut off in the middle of the list, so it does not parse. It has to be in place before the
    // host's book is first used.
    ASSERT_TRUE(engine::FileSystem::writeFile(file, R"({"notifications":[{"id":"x"},)"));
    EXPECT_TRUE(host.notifications().empty());
    NativeHelper::scheduleNotification(7, std::int64_t { 1 }, "t", "b");
    // Read back by a new book, so the broken text has been overwritten with valid content holding
    // just the new entry.
    EXPECT_EQ(DesktopNotificationBook(file).notifications().size(), 1u);
}

TEST_F(DesktopHostTest, PermissionShareAndRestart)
{
    int grants = 0;
    NativeHelper::requestNotificationPermission([&] { ++grants; });
    EXPECT_EQ(grants, 0);
    NativeHelper::mainThreadQueue().drain();
    EXPECT_EQ(grants, 1);

    NativeHelper::showShareLink("https://pellamor.example/invite");
    // Sharing needs no drain: the link is recorded during the call, unlike the permission answer
    // above.
    EXPECT_EQ(host.sharedLinks(), std::vector<std::string> { "https://pellamor.example/invite" });

    int restarted = 0;
    host.config().onRestart = [&] {
        ++restarted;
    };
    NativeHelper::onOrientationChanged();
    // No round check is set in this test, so turning the device restarts at once, and the counter
    // and the hook each see it once.
    EXPECT_EQ(host.restarts(), 1);
    EXPECT_EQ(restarted, 1);
}

} // namespace
