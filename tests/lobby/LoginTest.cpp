/*
 * Drives the loading scene from its server check through login to the reward check, and compares
 * the requests sent, the alerts shown and the profile, event, promotions and pictures left behind.
 * A test starts the scene, passes the server check, logs in by stored token, guest or Facebook,
 * and then answers or fails the requests by a part of their address. A failed login leads through
 * an alert to a new loading scene. Request counts run on across the starts within one test, so a
 * later count includes the earlier logins.
 */
#include "StartUpFixture.h"

#include "bingo/PendingRoundReport.h"
#include "engine/platform/FileSystem.h"

namespace {

using lobbytest::kOk;
using lobbytest::loginReply;
using lobbytest::reply;
using lobbytest::StartUp;

class LoginTest : public StartUp {
protected:
    // The path must name the folder the loading scene stores its downloads in, since the tests
    // both place pictures there and look for results there.
    std::string picturePath(const std::string& name) const { return harness.directory + "/images/" + name; }
};

TEST_F(LoginTest, TheStoredFacebookTokenLogsInAtOnceUnlessTheLoginChoiceWasAskedFor)
{
    storeFacebookToken("fb-stored");
    LoadingScene* scene = start(true);
    passServerCheck();
    EXPECT_FALSE(loginChoiceShown());
    EXPECT_EQ(scene->statusLabel->getText(), "Logging in...");
    // The fields are joined by "::" and known by position: the token is the seventh. The last
    // field is empty, which leaves the separator at the end.
    EXPECT_EQ(fieldsSentTo("loginUser"),
        "DeviceID-1::Pixel7::OSVersion-1::en::com.corvane.Pellamor::1.3.3::fb-stored::DeviceInfo-1::");

    start(false);
    passServerCheck();
    EXPECT_TRUE(loginChoiceShown()) << "autoLogin false offers the choice even with a stored token";
    // The one request is from the first start; the second start added none.
    EXPECT_EQ(sentTo("loginUser"), 1);
    EXPECT_EQ(sentTo("setNotificationToken"), 2) << "the token is registered at every login step";
}

TEST_F(LoginTest, AGuestSendsTheTokenAndTheAppleDataEmptyWithTheButtonsOff)
{
    start(true);
    passServerCheck();
    ASSERT_TRUE(loginChoiceShown()) << "a guest player (no stored token) gets the choice";
    LoadingScene* scene = loading();
    ASSERT_TRUE(harness.driver.tap("guest"));
    // The empty token still has its place between two separators, hence the four colons after the
    // version, and DeviceInfo-1 stays the eighth field.
    EXPECT_EQ(fieldsSentTo("loginUser"),
        "DeviceID-1::Pixel7::OSVersion-1::en::com.corvane.Pellamor::1.3.3::::DeviceInfo-1::");
    for (const auto& button : scene->loginButtons) {
        EXPECT_FALSE(button->isTouchable());
    }
    EXPECT_TRUE(scene->indicator);
    EXPECT_EQ(screentest::effectsPlayed(*harness.audio).back(), "sounds/click.mp3");
}

TEST_F(LoginTest, FacebookAsksTheHostAndACancelledSignInGivesTheChoiceBack)
{
    start();
    passServerCheck();
    LoadingScene* scene = loading();
    ASSERT_TRUE(harness.driver.tap("facebook"));
    EXPECT_EQ(host.callsOf("loginFacebook").size(), 1u);
    EXPECT_FALSE(scene->loginButtons.front()->isTouchable());
    // An empty token is how the host reports a cancelled sign-in. No login request may follow, and
    // the buttons must come back on.
    NativeHelper::onLoginFacebook("");
    EXPECT_EQ(sentTo("loginUser"), 0);
    for (const auto& button : scene->loginButtons) {
        EXPECT_TRUE(button->isTouchable()) << "the player can choose again";
    }

    ASSERT_TRUE(harness.driver.tap("facebook"));
    NativeHelper::onLoginFacebook("fb-new");
    EXPECT_EQ(scene->facebookToken, "fb-new");
    EXPECT_NE(fieldsSentTo("loginUser").find("::1.3.3::fb-new::"), std::string::npos);

    // An answer that comes after the scene is gone does nothing.
    start();
    passServerCheck();
    ASSERT_TRUE(harness.driver.tap("facebook"));
    // The scene is replaced while the host's answer is still due. The single loginUser request
    // counted below is the earlier one with fb-new.
    harness.driver.runScene(StandInScreen::scene("Elsewhere"));
    harness.driver.advanceFrames(1);
    NativeHelper::onLoginFacebook("fb-late");
    EXPECT_EQ(sentTo("loginUser"), 1);
}

TEST_F(LoginTest, EveryFailedLoginRestartsWithItsAutoLogin)
{
    // One way for a login to fail and what must follow. A status of nullopt means that the request
    // itself fails, with no HTTP answer; popup holds the title and message joined by "|".
    struct Case {
        const char* name;
        std::optional<long> status;
        std::string body;
        std::string popup;
        bool autoLogin;
        bool closes; // the alert leaves on OK
    };
    const std::string connection
        = std::string(ReplyCheck::kConnectionErrorTitle) + "|" + ReplyCheck::kConnectionErrorMessage;
    // A missing reply, an HTTP error and user id 0 restart with autoLogin on. A body that can't be
    // read and a refusal by the server restart with it off, so the player gets the login choice.
    const std::vector<Case> cases = {
        { "no reply", std::nullopt, "", connection, true, false },
        { "HTTP 500", 500, loginReply(), connection, true, false },
        { "unreadable body", 200, "{", connection, false, false },
        { "refused", 200, R"({"result_packet":{"status":2}})", connection, false, false },
        { "user id 0", 200, reply(R"("user_packet":{"user_id":"0"})"), "Connection Error!|Please try later.",
            true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, or a line from an earlier case would satisfy the check
        // below.
        harness.logged.clear();
        LoadingScene* first = start();
        passServerCheck();
        ASSERT_TRUE(harness.driver.tap("guest"));
        c.status ? answer("loginUser", *c.status, c.body) : failRequest("loginUser");
        EXPECT_EQ(popupText(), c.popup);
        EXPECT_TRUE(harness.driver.find("popup/panel/icon"));
        EXPECT_FALSE(first->indicator);
        // The error line goes with the two cases that restart without autoLogin, and must be
        // absent from the other three.
        EXPECT_EQ(harness.logContains("Error in response"), !c.autoLogin);
        EXPECT_EQ(sentTo("getRewardInfo"), 0);
        tapPopup("yes");
        ASSERT_NE(loading(), first);
        ASSERT_NE(loading(), nullptr);
        EXPECT_EQ(loading()->autoLogin, c.autoLogin);
        // The restarted scene has sent a server check of its own. It is failed here so that it
        // isn't left open when the next case starts.
        harness.transport->fail("checkMaintenanceData", "dropped");
    }
}

TEST_F(LoginTest, ASuccessfulLoginFillsTheProfileTheEventAndThePromotionsInOrder)
{
    StaticVars::eventData = std::make_shared<EventData>();
    // An earlier event is put in place first, so the id 0 in the reply has something it could
    // wrongly overwrite.
    StaticVars::eventData->id = 7;
    start();
    passServerCheck();
    guestLogin(loginReply(
        R"("event_notice":{"id":"0","picture":"https://cdn.test/old.png"},)"
        R"("promotion_packet":{"status":"1","picture":"https://cdn.test/p1.png","url":"u1"},)"
        R"("promotion_packet2":{"status":"0","picture":"https://cdn.test/p2.png","url":"u2"},)"
        R"("promotion_packet3":{"status":"2","picture_pop":"https://cdn.test/p3pop.png","url":"u3"})"));
    const PlayerData& player = UserData::getInstance()->playerData;
    EXPECT_EQ(player.userId, 42);
    EXPECT_EQ(player.coins, 12500);
    ASSERT_TRUE(StaticVars::eventData);
    EXPECT_EQ(StaticVars::eventData->id, 7) << "an event with id 0 keeps the earlier one";
    ASSERT_TRUE(StaticVars::promotionDataList);
    ASSERT_EQ(StaticVars::promotionDataList->size(), 2u);
    EXPECT_EQ((*StaticVars::promotionDataList)[0].url, "u1");
    EXPECT_EQ((*StaticVars::promotionDataList)[1].url, "u3");
    EXPECT_EQ(sentTo("p2.png"), 0) << "a promotion with status 0 is not downloaded";
    EXPECT_EQ(sentTo("old.png"), 0);
    // The two pictures are p1.png and p3pop.png. Both are still on their way when the reward check
    // goes out, so that check doesn't wait for them.
    EXPECT_EQ(loading()->pendingImageCount, 2);
    EXPECT_TRUE(loading()->indicator) << "the indicator stays on through the reward check";
    EXPECT_EQ(fieldsSentTo("getRewardInfo"), "42::1.3.3::en::android::google");
}

TEST_F(LoginTest, PicturesAreFetchedOnceWrittenWholeAndUnsafeNamesAreNeverFetched)
{
    ASSERT_TRUE(engine::FileSystem::createDirectories(harness.directory + "/images"));
    ASSERT_TRUE(engine::FileSystem::writeFile(picturePath("kept.png"), "old picture"));
    start();
    passServerCheck();
    // Of the seven addresses three start a download: event.png and the two twice.png. kept.png is
    // already stored, and the last piece ".." and the file: and javascript: addresses are refused.
    const std::string pictures
        = R"("event_notice":{"id":"5","picture":"https://cdn.test/ev/event.png/"},)"
          R"("promotion_packet":{"status":"1","picture_pop":"https://cdn.test/kept.png","picture":"https://cdn.test/a/twice.png"},)"
          R"("promotion_packet2":{"status":"1","picture_pop":"https://cdn.test/b/twice.png","picture":"https://cdn.test/x/.."},)"
          R"("promotion_packet3":{"status":"1","picture_pop":"file:///etc/passwd","picture":"javascript:void0"})";
    guestLogin(loginReply(pictures));
    LoadingScene* scene = loading();
    EXPECT_EQ(sentTo("kept.png"), 0) << "a picture on the device is not requested again";
    // Neither copy is on the device while the login reply is handled, so the check for a stored
    // picture stops neither of them.
    EXPECT_EQ(sentTo("twice.png"), 2) << "two records naming one file start two downloads";
    EXPECT_EQ(sentTo("event.png"), 1) << "a trailing slash adds no empty piece";
    EXPECT_EQ(sentTo("/x/.."), 0);
    EXPECT_EQ(sentTo("passwd"), 0);
    EXPECT_EQ(sentTo("javascript"), 0);
    EXPECT_EQ(scene->pendingImageCount, 3);
    EXPECT_TRUE(harness.logContains("\"https://cdn.test/x/..\" not downloaded"));
    EXPECT_TRUE(harness.logContains("\"file:///etc/passwd\" not downloaded"));
    ASSERT_TRUE(StaticVars::eventData);
    EXPECT_EQ(StaticVars::eventData->id, 5);

    answer("a/twice.png", 200, "first body");
    answer("b/twice.png", 200, "second body");
    // A failed download must still lower the pending count, which goes from 3 to 0 over these
    // answers.
    answer("event.png", 404, "");
    EXPECT_EQ(scene->pendingImageCount, 0);
    // The answer that arrives last replaces the whole file.
    EXPECT_EQ(engine::FileSystem::readFile(picturePath("twice.png")).value_or(""), "second body");
    EXPECT_FALSE(engine::FileSystem::exists(picturePath("event.png"))) << "a failed download writes nothing";
    EXPECT_EQ(engine::FileSystem::readFile(picturePath("kept.png")).value_or(""), "old picture");
    for (const auto& entry : std::filesystem::directory_iterator(harness.directory + "/images")) {
        EXPECT_TRUE(entry.path().filename() == "twice.png" || entry.path().filename() == "kept.png")
            << "no half-written file left beside the pictures: " << entry.path();
    }

    // The next login's refusals are not logged again.
    harness.logged.clear();
    start();
    passServerCheck();
    guestLogin(loginReply(pictures));
    // This is a new scene, so the memory of what was refused must outlast the scene that logged
    // it.
    EXPECT_FALSE(harness.logContains("not downloaded"));
    EXPECT_EQ(sentTo("twice.png"), 2) << "the stored picture is reused";
}

TEST_F(LoginTest, ARoundReportKeptFromAnEarlierRunGoesOutBeforeTheRewardCheck)
{
    // The report is stored before the scene starts, as if an earlier run had left it there.
    PendingRoundReport::keep(harness.store(), "ABCDEF0123456789ABCDEF0123456789");
    start();
    passServerCheck();
    guestLogin();
    EXPECT_EQ(sentTo("finishGame"), 1);
    EXPECT_EQ(sentTo("getRewardInfo"), 0) << "the reward check waits for the report's reply";
    // The server paid the kept round: the profile shows its balance, not the login's.
    answer("finishGame", 200, reply(R"("user_packet":{"user_id":"42","coins":"1120"})"));
    // The kept report is cleared once its reply has arrived, so a later login won't send it again.
    EXPECT_EQ(PendingRoundReport::kept(harness.store()), "");
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 1120);
    EXPECT_EQ(sentTo("getRewardInfo"), 1);
    EXPECT_EQ(sentTo("finishGame"), 1) << "sent once";
}

} // namespace
