/*
 * Plays the last stretch of the start-up, from the reward check to the lobby, against scripted
 * server replies. Without a reward, or when it is declined, the loading scene waits until the
 * picture downloads have ended and then opens the lobby. A claim skips that wait once its reply is
 * in. A failed check or claim shows the connection alert, whose button starts a new loading scene
 * that logs in by itself. The tests answer requests in the order the scene sends them and then
 * step frames, because replies and scene changes take effect only as frames run.
 */
#include "StartUpFixture.h"

namespace {

using lobbytest::kOk;
using lobbytest::loginReply;
using lobbytest::reply;
using lobbytest::StartUp;

const std::string kReward
    = reply(R"("reward_packet":{"has_reward":"1","description":"Welcome back: 500 Coins!"})");
const std::string kNoReward = reply(R"("reward_packet":{"has_reward":"0"})");
// Each section names one picture, so a login with both starts two downloads, answered below as
// e.png and p.png. There is no leading comma because loginReply() adds it after the player.
const std::string kTwoPictures = R"("event_notice":{"id":"3","picture":"https://cdn.test/e.png"},)"
                                 R"("promotion_packet":{"status":"1","picture":"https://cdn.test/p.png"})";

class StartUpRewardTest : public StartUp {
protected:
    // Through the server check and a guest login to the reward check's reply.
    void reachRewardCheck(const std::string& loginSections, const std::string& rewardBody)
    {
        // The order is fixed: answer() requires a waiting request, and each reply is what makes
        // the scene send the next one.
        start();
        passServerCheck();
        guestLogin(loginReply(loginSections));
        answer("getRewardInfo", 200, rewardBody);
    }
};

TEST_F(StartUpRewardTest, NoRewardAndNoDownloadsOpensTheLobbyOnTheNextFrame)
{
    reachRewardCheck("", kNoReward);
    harness.driver.advanceFrames(1);
    EXPECT_EQ(standIn(), "Lobby");
}

TEST_F(StartUpRewardTest, TheLobbyWaitsForEveryDownloadWhetherItSucceedsOrFails)
{
    reachRewardCheck(kTwoPictures, kNoReward);
    // Two seconds pass with both downloads unanswered, which shows that the wait is not cut short
    // within that time.
    harness.driver.advance(2);
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isScheduled(LoadingScene::kWaitKey));
    EXPECT_TRUE(loading()->indicator) << "the indicator stays on while waiting";
    // An HTTP 500 ends a download as well as a picture does, so the count of open downloads falls
    // from two to one.
    answer("e.png", 500, "");
    harness.driver.advanceFrames(2);
    EXPECT_NE(loading(), nullptr) << "one download still on the way";
    answer("p.png", 200, "png");
    harness.driver.advanceFrames(1);
    EXPECT_EQ(standIn(), "Lobby");
}

TEST_F(StartUpRewardTest, ADeclinedRewardSendsNoClaimAndOpensTheLobbyAfterTheDownloads)
{
    reachRewardCheck(kTwoPictures, kReward);
    EXPECT_EQ(popupText(), "Reward|Welcome back: 500 Coins!");
    // The indicator is off while the popup waits for the player's choice.
    EXPECT_FALSE(loading()->indicator);
    tapPopup("no");
    EXPECT_EQ(sentTo("setRewardFromGame"), 0);
    answer("e.png", 200, "png");
    answer("p.png", 200, "png");
    harness.driver.advanceFrames(1);
    EXPECT_EQ(standIn(), "Lobby");
}

TEST_F(StartUpRewardTest, AClaimSendsThePlainFieldsAndOpensTheLobbyAtOnceWithTheNewProfile)
{
    reachRewardCheck(kTwoPictures, kReward);
    tapPopup("yes");
    ASSERT_EQ(sentTo("setRewardFromGame"), 1);
    // These fields are readable in the address, joined by "::", unlike those that fieldsSentTo()
    // has to decipher. The 42 is the user id from kPlayer and en is the language set in the
    // fixture.
    EXPECT_NE(harness.transport->sent().back().url.find(
                  "/user_new/setRewardFromGame?rewardInfo=42::1::1.3.3::en::android"),
        std::string::npos);
    // Neither picture has been answered at this point, so reaching the lobby proves that a claim
    // does not wait for them.
    answer("setRewardFromGame", 200, reply(R"("user_packet":{"user_id":"42","coins":"13000"})"));
    harness.driver.advanceFrames(1);
    EXPECT_EQ(standIn(), "Lobby") << "the downloads under way do not hold the lobby back";
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 13000);
}

TEST_F(StartUpRewardTest, AClaimAnsweredWithoutAPlayerShowsFailedThenTheLobbyWithTheLoginProfile)
{
    reachRewardCheck("", kReward);
    tapPopup("yes");
    // A user_id of 0 makes the packet invalid as a whole, so its 99 coins are dropped and the
    // 12500 from the login stay.
    answer("setRewardFromGame", 200, reply(R"("user_packet":{"user_id":"0","coins":"99"})"));
    EXPECT_EQ(popupText(), "Failed|Failed to receive rewards. Please try later.");
    EXPECT_TRUE(harness.logContains("Invalid user_packet"));
    EXPECT_EQ(loading()->indicator, nullptr);
    tapPopup("yes");
    harness.driver.advanceFrames(1);
    EXPECT_EQ(standIn(), "Lobby");
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 12500);
}

TEST_F(StartUpRewardTest, FailedRewardRepliesShowTheConnectionAlertAndLogInAgain)
{
    struct Case {
        const char* name;
        const char* path; // the failing request
        std::optional<long> status; // nothing: no reply at all
        std::string body;
    };
    // A reply can fail in the transport, by its HTTP status, by an unreadable body, or by a
    // nonzero status in result_packet under HTTP 200. All of them must end in the same alert.
    const std::vector<Case> cases = {
        { "check: no reply", "getRewardInfo", std::nullopt, "" },
        { "check: HTTP 500", "getRewardInfo", 500, "" },
        { "check: unreadable", "getRewardInfo", 200, "nope" },
        { "check: refused", "getRewardInfo", 200, R"({"result_packet":{"status":1}})" },
        { "claim: no reply", "setRewardFromGame", std::nullopt, "" },
        { "claim: HTTP 503", "setRewardFromGame", 503, "" },
        { "claim: refused", "setRewardFromGame", 200, R"({"result_packet":{"status":4}})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        passServerCheck();
        guestLogin();
        if (std::string(c.path) == "setRewardFromGame") {
            answer("getRewardInfo", 200, kReward);
            tapPopup("yes");
        }
        // Kept to tell the old scene from the new one. After the tap below it is only compared as
        // an address and not dereferenced.
        LoadingScene* first = loading();
        c.status ? answer(c.path, *c.status, c.body) : failRequest(c.path);
        EXPECT_EQ(popupText(),
            std::string(ReplyCheck::kConnectionErrorTitle) + "|" + ReplyCheck::kConnectionErrorMessage);
        EXPECT_FALSE(first->indicator);
        tapPopup("yes");
        ASSERT_NE(loading(), first);
        ASSERT_NE(loading(), nullptr);
        EXPECT_TRUE(loading()->autoLogin);
        // The new scene has already sent its own server check. It is ended here because answer()
        // serves the oldest waiting request, and the next case would otherwise answer this one
        // instead of its own.
        harness.transport->fail("checkMaintenanceData", "dropped");
    }
}

} // namespace
