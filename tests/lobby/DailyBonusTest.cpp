// The daily bonus: the corner's countdown and button, the popup's amounts, the claim and its reply.

#include "LobbySupport.h"

#include "app/StatusPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "host/NotificationSchedule.h"
#include "lobby/DailyBonusLayer.h"
#include "lobby/LobbyRules.h"

namespace {

using lobbytest::LobbyTest;

// Used both to look up the sent claim and to choose the request that a test's reply answers.
constexpr const char* kClaimPath = "/user_new/resetBonusTime?resetInfo=";

// A dynamic_cast of null is null, so an absent node and a node of another type both give "(no
// label)" and fail the text comparison instead of crashing.
std::string labelText(engine::Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getText() : "(no label)";
}

TEST(LobbyRules, CountdownTextsAndLevelBonus)
{
    // The fraction is dropped, not rounded: 3725 s is 3600 + 2 * 60 + 5. Hours do not wrap at a
    // day, so 360000 s reads as 100 hours.
    EXPECT_EQ(LobbyRules::countdownText(3725.9f), "1:02:05");
    EXPECT_EQ(LobbyRules::countdownText(86399), "23:59:59");
    EXPECT_EQ(LobbyRules::countdownText(360000), "100:00:00");
    EXPECT_EQ(LobbyRules::countdownText(0.5f), "0:00:00");
    // The pairs fit a base of 20 plus one for each full ten levels after the first ten: level 45
    // gives 20 + 4 - 1 = 23, level 100 gives 20 + 10 - 1 = 29. Levels below 20 stay at the base.
    const std::pair<int, int> bonuses[]
        = { { 1, 20 }, { 9, 20 }, { 19, 20 }, { 20, 21 }, { 29, 21 }, { 45, 23 }, { 100, 29 } };
    for (const auto& [level, bonus] : bonuses) {
        EXPECT_EQ(LobbyRules::levelBonus(level), bonus) << level;
    }
}

TEST_F(LobbyTest, TheCornerCountsDownAndTurnsIntoTheButton)
{
    UserData& profile = *UserData::getInstance();
    // The field holds the seconds left until the bonus, not a calendar date.
    profile.playerData.bonusDate = 3725.9f;
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->bonusTimerBackground, nullptr);
    EXPECT_EQ(lobby->bonusButton, nullptr);
    EXPECT_EQ(lobby->bonusTimerLabel->getText(), "1:02:05");

    // The clock sets the time the countdown reads, while the driver runs the frames in which the
    // label is refreshed; both are needed. 3725.9 - 65 leaves 3660.9 s, shown as 1:01:00.
    harness->clock->advance(65);
    harness->driver.advance(0.15);
    EXPECT_EQ(lobby->bonusTimerLabel->getText(), "1:01:00");

    // Just more than the 3660.9 s left, so the countdown runs out and the next tick swaps the
    // plate for the button.
    harness->clock->advance(3661);
    harness->driver.advance(0.15);
    // The scene's pointer must be cleared along with the node, because other code tells the two
    // states apart by which pointer is null.
    EXPECT_EQ(lobby->bonusTimerBackground, nullptr);
    ASSERT_NE(lobby->bonusButton, nullptr);
    EXPECT_EQ(harness->driver.find("bonusTimer"), nullptr);

    // A new countdown (another claim elsewhere) brings the plate back on the next tick.
    profile.playerData.bonusDate = 86399;
    harness->driver.advance(0.15);
    EXPECT_EQ(lobby->bonusButton, nullptr);
    ASSERT_NE(lobby->bonusTimerLabel, nullptr);
    EXPECT_EQ(lobby->bonusTimerLabel->getText(), "23:59:59");
}

TEST_F(LobbyTest, ThePopupShowsTheLevelAndCollectionParts)
{
    const struct {
        int level;
        int completeCollections;
        int levelBonus;
    } cases[] = { { 9, 0, 20 }, { 45, 2, 23 }, { 100, 1, 29 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Starts each case with a new lobby, so the profile has to be fetched after this call and
        // not kept from the case before.
        fresh({ 1136, 640 });
        UserData& profile = *UserData::getInstance();
        profile.playerData.level = c.level;
        // These three collections have every entry set but only three entries, and must not count
        // as complete. The loop below gives some of them 16 set entries, which do count.
        profile.collectionList.assign(3, std::vector<bool>(3, true));
        for (int k = 0; k < c.completeCollections; ++k) {
            profile.collectionList[static_cast<std::size_t>(k)].assign(16, true);
        }
        MainScene* lobby = runLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->menuActionBonus();
        auto* popup = dynamic_cast<DailyBonusLayer*>(harness->driver.find("dailyBonus"));
        ASSERT_NE(popup, nullptr);
        const int collection = profile.getCollectionCompleteCount();
        // Pins the collection part to the case table first, so the label checks below do not
        // merely compare the popup with the profile's own sum.
        EXPECT_EQ(collection, c.completeCollections * UserData::kCollectionBonus);
        EXPECT_EQ(labelText(harness->driver.find("dailyBonus/panel/levelBonus/amount")),
            std::to_string(c.levelBonus));
        EXPECT_EQ(labelText(harness->driver.find("dailyBonus/panel/collectionBonus/amount")),
            std::to_string(collection));
        EXPECT_EQ(labelText(harness->driver.find("dailyBonus/panel/total")),
            std::to_string(c.levelBonus + collection));
    }
}

TEST_F(LobbyTest, ClosingThePopupSendsNothing)
{
    UserData::getInstance()->playerData.bonusDate = 0;
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    // Nothing here taps the bonus button: with the bonus ready, the lobby opens the popup by
    // itself within this time.
    harness->driver.advance(0.5);
    ASSERT_TRUE(harness->driver.tap("dailyBonus/panel/close"));
    EXPECT_EQ(harness->driver.find("dailyBonus"), nullptr);
    // Leaves time for a delayed request to appear before the transport is checked.
    harness->driver.advance(1);
    EXPECT_TRUE(harness->transport->sent().empty());
    EXPECT_NE(lobby->bonusButton, nullptr);
}

// A ready bonus claimed through the popup; the reply is given by each case.
class ClaimTest : public LobbyTest {
protected:
    // Brings the lobby to the point where the claim is sent and unanswered. Its checks are EXPECTs
    // because ASSERT cannot be used in a function that returns a value, so callers check the
    // pointer themselves.
    MainScene* claim()
    {
        UserData::getInstance()->playerData.bonusDate = 0;
        MainScene* lobby = runLobby();
        harness->driver.advance(0.5);
        EXPECT_TRUE(harness->driver.tap("dailyBonus/panel/Claim"));
        EXPECT_EQ(harness->driver.find("dailyBonus"), nullptr) << "the popup goes before the reply";
        const auto sent = sentTo(kClaimPath);
        EXPECT_EQ(sent.size(), 1u);
        // The size check above does not stop the test, and front() on an empty list would be
        // undefined.
        if (!sent.empty()) {
            EXPECT_EQ(lobbytest::sentFields(sent.front()), "7");
        }
        EXPECT_NE(harness->driver.find("indicator"), nullptr);
        return lobby;
    }

    // Picks the daily bonus out of all scheduled notifications by its id, the first argument, and
    // collects the second, the delay in seconds. Other notifications therefore do not disturb the
    // comparison.
    std::vector<std::int64_t> bonusNotificationDelays() const
    {
        std::vector<std::int64_t> delays;
        for (const auto& call : host.callsOf("scheduleNotification")) {
            if (std::get<std::int32_t>(call.arguments[0]) == NotificationSchedule::kDailyBonusId) {
                delays.push_back(std::get<std::int64_t>(call.arguments[1]));
            }
        }
        return delays;
    }
};

TEST_F(ClaimTest, NewChipsFlyToTheCounterWhichCountsUpToTheBalance)
{
    MainScene* lobby = claim();
    ASSERT_NE(lobby, nullptr);
    // Forgets what the lobby scheduled before the reply, so the delays found later come from the
    // reply alone.
    host.calls.clear();
    ASSERT_TRUE(harness->transport->reply(kClaimPath, 200, lobbytest::reply(70, 86400)));
    harness->driver.advanceFrames(2);
    UserData& profile = *UserData::getInstance();
    // The profile takes the new balance at once, while the counter still shows 50 until the chips
    // arrive.
    EXPECT_EQ(profile.playerData.chips, 70);
    EXPECT_EQ(harness->driver.find("indicator"), nullptr);
    EXPECT_EQ(bonusNotificationDelays(), std::vector<std::int64_t> { 86400 });
    ASSERT_NE(StatusPanel::shared()->contentNode->childNamed("payoutChip"), nullptr);
    EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), "50");
    // One second of flight, then ten steps of 0.05 s take the counter from 50 to 60; the extra
    // 0.01 s keeps the tenth step clear of rounding.
    harness->driver.advance(1.0 + 10 * 0.05 + 0.01);
    EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), "60") << "one chip every 0.05 s after a second";
    harness->driver.advance(10 * 0.05);
    EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), "70");
    EXPECT_EQ(StatusPanel::shared()->contentNode->childNamed("payoutChip"), nullptr);
    const auto effects = screentest::effectsPlayed(*harness->audio);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sounds/item_drop.mp3"), effects.end());
    // The plate returns on the lobby's next tick, not directly with the reply.
    harness->driver.advance(0.15);
    EXPECT_EQ(lobby->bonusButton, nullptr);
    EXPECT_NE(lobby->bonusTimerBackground, nullptr) << "the plate counts down the new day";
}

TEST_F(ClaimTest, UnchangedChipsPlayNoPayoutButTheNotificationIsPlanned)
{
    claim();
    host.calls.clear();
    // The balance stays at 50, so there is no gain to animate, but the new wait of 7200 s still
    // has to be scheduled.
    ASSERT_TRUE(harness->transport->reply(kClaimPath, 200, lobbytest::reply(50, 7200)));
    harness->driver.advanceFrames(2);
    EXPECT_EQ(StatusPanel::shared()->contentNode->childNamed("payoutChip"), nullptr);
    EXPECT_EQ(bonusNotificationDelays(), std::vector<std::int64_t> { 7200 });
}

TEST_F(ClaimTest, NotificationsOffPlanNothing)
{
    // Set before the claim, so it is in force when the reply arrives. The setting stops the
    // planning only; the chips are still credited.
    harness->store().setBool("isNotificationOn", false);
    claim();
    host.calls.clear();
    ASSERT_TRUE(harness->transport->reply(kClaimPath, 200, lobbytest::reply(80, 7200)));
    harness->driver.advanceFrames(2);
    EXPECT_TRUE(bonusNotificationDelays().empty());
    EXPECT_EQ(UserData::getInstance()->playerData.chips, 80);
}

TEST_F(ClaimTest, ANewBonusDateOfZeroKeepsTheButton)
{
    MainScene* lobby = claim();
    ASSERT_NE(lobby, nullptr);
    host.calls.clear();
    // Zero seconds left means the next bonus is ready already: there is no moment to notify about
    // and nothing to count down.
    ASSERT_TRUE(harness->transport->reply(kClaimPath, 200, lobbytest::reply(70, 0)));
    harness->driver.advance(0.3);
    EXPECT_TRUE(bonusNotificationDelays().empty());
    EXPECT_NE(lobby->bonusButton, nullptr);
    EXPECT_EQ(lobby->bonusTimerBackground, nullptr);
}

TEST_F(ClaimTest, AFailedClaimIsSilentAndTheButtonStays)
{
    // Three of the four come with HTTP 200, so the body has to be judged too. Two of those bodies
    // name a balance of 70, which must not reach the profile.
    const struct {
        const char* name;
        long status;
        std::string body;
    } failures[] = {
        { "HTTP error", 500, "" },
        { "refused", 200, lobbytest::reply(70, 86400, 3) },
        { "not JSON", 200, "<html>" },
        { "no player", 200, lobbytest::reply(70, 86400, 0, 0) },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        fresh({ 1136, 640 });
        MainScene* lobby = claim();
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(harness->transport->reply(kClaimPath, failure.status, failure.body));
        harness->driver.advance(0.3);
        EXPECT_EQ(harness->driver.find("indicator"), nullptr);
        EXPECT_EQ(harness->driver.find("popup"), nullptr) << "no alert";
        EXPECT_EQ(UserData::getInstance()->playerData.chips, 50);
        ASSERT_NE(lobby->bonusButton, nullptr);
        // The player may claim again.
        ASSERT_TRUE(harness->driver.tap("bonus"));
        // Opening the popup again shows that the failed claim did not leave the button blocked.
        EXPECT_NE(harness->driver.find("dailyBonus"), nullptr);
    }
}

} // namespace
