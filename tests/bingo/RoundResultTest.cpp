/*
 * Plays the end of a round over a fake transport and checks what goes to the server, what stays in
 * the store and which scene follows. SetUp books one known round in the profile's tallies;
 * sendResult or goLobby turns them into a finishGame request, and both share one latch. A test
 * then answers the request, steps the driver's frames and reads the outcome. The order matters:
 * after a failed sendResult the tallies stay until the alert's button is tapped.
 */
#include "RoundFlowSupport.h"

#include "bingo/CardSelectScene.h"
#include "bingo/PendingRoundReport.h"
#include "bingo/RoundResult.h"

namespace {

using roundflow::RoundFlowTest;
using T = RewardDataType;

class RoundResultTest : public RoundFlowTest {
protected:
    void SetUp() override
    {
        // Some tests call SetUp again in a loop, so the last pass's round is let go before the
        // base setup runs, and the latch is renewed because a used one would hold back the next
        // report.
        round = nullptr;
        latch = RoundReportLatch();
        RoundFlowTest::SetUp();
        round = Common::create();
        auto scene = engine::Scene::create();
        scene->setName("roundScene");
        scene->addChild(round, 0);
        harness->driver.runScene(scene);
        // Starts at 2 so that a counted play reads 3 and an uncounted one still reads 2.
        harness->store().setInt("playcount", 2);
        // A round with a card change, power items used, keys found and more spent, chests opened.
        UserData& profile = *UserData::getInstance();
        const std::pair<T, int> tallies[]
            = { { T::XP, 40 }, { T::COIN, 120 }, { T::CHIP, 6 }, { T::KEYS, 2 }, { T::CHEST, 3 },
                  { T::ITEM_COIN, -1 }, { T::ITEM_CHIP, -2 }, { T::ITEM_SINGLE, -1 }, { T::ITEM_DOUBLE, 0 },
                  { T::ITEM_INSTANT, -1 }, { T::ITEM_CHEST, -1 }, { T::CHIP_CHANGED, -2 }, { T::COST, -8 } };
        for (const auto& [type, value] : tallies) {
            profile.setRewardChange(type, value);
        }
        // Changes add up: 2 found and 3 spent leave -1, the fifth field of the report.
        profile.setRewardChange(T::KEYS, -3); // three keys spent on the chests
    }

    bool talliesReset() const
    {
        // Goes through the tallies by their numbers, 1 to 13; a single one that is not 0 gives
        // false.
        for (int t = 1; t <= 13; ++t) {
            if (UserData::getInstance()->getRewardData(static_cast<T>(t)) != 0) {
                return false;
            }
        }
        return true;
    }

    engine::RefPtr<Common> round;
    // Goes to sendResult and goLobby alike, which is what lets one of them block the other.
    RoundReportLatch latch;
};

TEST_F(RoundResultTest, TheReportsCarryTheirFields)
{
    // The fourth field joins two tallies: 6 chips won and -2 for the card change give 4. The six
    // fields after the keys are the item tallies from ITEM_COIN to ITEM_CHEST, then comes the cost
    // of -8. The 3 chests opened appear in no field.
    EXPECT_EQ(RoundResult::reportFields(*UserData::getInstance()),
        "7::40::120::4::-1::-1::-2::-1::0::-1::-1::-8::4242");
    // Leaving early gives up the winnings but not the spending: the card change (-2) and the cost
    // (-8) stay, while experience, coins, keys and items go out as 0.
    EXPECT_EQ(
        RoundResult::exitFields(*UserData::getInstance()), "7::0::0::-2::0::0::0::0::0::0::0::-8::4242");
    RoundResult::sendResult(*round, latch);
    ASSERT_EQ(harness->transport->waiting().size(), 1u);
    const std::string& url = harness->transport->waiting().front().url;
    EXPECT_NE(url.find("/user_new/finishGame?finishInfo="), std::string::npos);
    EXPECT_EQ(roundflow::sentFields(url), RoundResult::reportFields(*UserData::getInstance()));
    EXPECT_NE(round->indicator, nullptr);
}

TEST_F(RoundResultTest, AnAcceptedReportCountsThePlayAndGoesToCardSelectionOrTheOpenedHotel)
{
    // With newTheme 0 the player returns to card selection for the current theme, 1; with 2 the
    // lobby follows instead. Each pass runs SetUp and TearDown itself, in addition to the calls
    // gtest makes.
    for (int newTheme : { 0, 2 }) {
        SCOPED_TRACE(newTheme);
        SetUp();
        StaticVars::currentTheme = 1;
        StaticVars::newTheme = newTheme;
        RoundResult::sendResult(*round, latch);
        harness->transport->reply("finishGame", 200, roundflow::reply(7));
        harness->driver.advanceFrames(1);
        EXPECT_TRUE(talliesReset());
        EXPECT_EQ(harness->store().getInt("playcount"), 3);
        EXPECT_TRUE(PendingRoundReport::kept(harness->store()).empty());
        // The bookkeeping is checked after the first frame, the new scene only after a second one.
        harness->driver.advanceFrames(1);
        engine::Scene* next = harness->driver.scene();
        ASSERT_NE(next, nullptr);
        if (newTheme == 0) {
            ASSERT_FALSE(next->getChildren().empty());
            auto* cards = dynamic_cast<CardSelectScene*>(next->getChildren().front().get());
            ASSERT_NE(cards, nullptr);
            EXPECT_EQ(cards->theme, 1);
        } else {
            EXPECT_EQ(next->getName(), "lobby");
        }
        TearDown();
    }
}

TEST_F(RoundResultTest, AFailedReportIsKeptOnlyWhenNothingUsableCameBack)
{
    struct Case {
        const char* name;
        long status; // 0: no reply at all
        std::string body;
        bool kept;
    };
    // A report is kept when the reply gives no usable verdict: an error status, no reply, an
    // unreadable body, a status that is missing or is text, or the codes 9 and 10. A readable
    // refusal such as 4, or a player id of 0, drops it.
    const Case cases[] = {
        { "status 500", 500, "", true },
        { "no reply", 0, "", true },
        { "unreadable body", 200, "<html>busy</html>", true },
        { "nothing was changed", 200, roundflow::reply(7, "", 9), true },
        { "outcome unknown", 200, roundflow::reply(7, "", 10), true },
        { "status as text", 200, R"({"result_packet":{"status":"0"},"user_packet":{"user_id":"7"}})", true },
        { "no status", 200, R"({"result_packet":{},"user_packet":{"user_id":"7"}})", true },
        { "refused", 200, roundflow::reply(7, "", 4), false },
        { "player id 0", 200, roundflow::reply(0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Taken before sending, to compare later with the text that was kept.
        const std::string fields = RoundResult::reportFields(*UserData::getInstance());
        RoundResult::sendResult(*round, latch);
        if (c.status == 0) {
            harness->transport->fail("finishGame", "timed out");
        } else {
            harness->transport->reply("finishGame", c.status, c.body);
        }
        harness->driver.advanceFrames(1);
        const std::string kept = PendingRoundReport::kept(harness->store());
        EXPECT_EQ(!kept.empty(), c.kept);
        if (c.kept) {
            // The kept text stands alone, so "x=" puts it where sentFields otherwise finds the
            // value in a url.
            EXPECT_EQ(roundflow::sentFields("x=" + kept), fields);
            // Kept on disk before the alert could be answered: a fresh store from the file has it.
            engine::KeyValueStore reread(harness->store().filePath());
            EXPECT_EQ(PendingRoundReport::kept(reread), kept);
        }
        EXPECT_EQ(harness->store().getInt("playcount"), 2);
        EXPECT_FALSE(talliesReset()); // until the alert's button
        harness->driver.advance(0.5);
        ASSERT_TRUE(harness->driver.tap("popup/panel/yes"));
        EXPECT_TRUE(talliesReset());
        EXPECT_EQ(runningScene(), "loading");
        TearDown();
    }
}

TEST_F(RoundResultTest, ARoundReportsOnceWhateverAsksForItAgain)
{
    // The end's continue run twice, then the lobby button's exit: one report leaves.
    RoundResult::sendResult(*round, latch);
    RoundResult::sendResult(*round, latch);
    // The exit would send different fields for the same round, so it too must stop at the latch.
    RoundResult::goLobby(*round, latch, nullptr);
    EXPECT_EQ(harness->transport->waiting().size(), 1u);
    harness->transport->reply("finishGame", 200, roundflow::reply(7));
    harness->driver.advanceFrames(1);
    RoundResult::sendResult(*round, latch);
    EXPECT_TRUE(harness->transport->waiting().empty()) << "not even after the reply";
    EXPECT_EQ(harness->store().getInt("playcount"), 3);
}

TEST_F(RoundResultTest, TheExitReportLeadsToTheLobbyWithoutCountingThePlay)
{
    // An accepted exit runs the callback without a tap and opens the lobby; a 503 holds the
    // callback back until the alert is answered, then leads to loading.
    for (bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        SetUp();
        int stopped = 0;
        RoundResult::goLobby(*round, latch, [&] { ++stopped; });
        ASSERT_EQ(harness->transport->waiting().size(), 1u);
        EXPECT_EQ(roundflow::sentFields(harness->transport->waiting().front().url),
            "7::0::0::-2::0::0::0::0::0::0::0::-8::4242");
        harness->transport->reply("finishGame", ok ? 200 : 503, ok ? roundflow::reply(7) : "");
        harness->driver.advanceFrames(1);
        if (!ok) {
            EXPECT_EQ(stopped, 0);
            harness->driver.advance(0.5);
            ASSERT_TRUE(harness->driver.tap("popup/panel/yes"));
        }
        EXPECT_EQ(stopped, 1);
        EXPECT_TRUE(talliesReset());
        EXPECT_EQ(harness->store().getInt("playcount"), 2);
        // Unlike a failed sendResult, a failed exit leaves nothing in the store to send later.
        EXPECT_TRUE(PendingRoundReport::kept(harness->store()).empty());
        EXPECT_EQ(runningScene(), ok ? "lobby" : "loading");
        TearDown();
    }
}

} // namespace
