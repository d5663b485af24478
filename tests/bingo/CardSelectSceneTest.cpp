/*
 * Drives card selection through real taps and canned server replies, from the price check to the
 * start of a round. A tap on a card first sends any kept round report, then the purchase; only an
 * accepted purchase reply takes the chips and starts the countdown that opens the round. The
 * fixture queues random numbers, builds the scene and keeps a pointer to its layer, so a test must
 * set chips and stored settings before opening the screen or tapping. Tests that loop over cases
 * rebuild the whole fixture for each one.
 */
#include "RoundFlowSupport.h"

#include "bingo/CardSelectScene.h"
#include "bingo/PendingRoundReport.h"
#include "deal/RoundDeal.h"
#include "engine/platform/UrlOpener.h"

#include <algorithm>

namespace {

using roundflow::RoundFlowTest;

class CardSelectTest : public RoundFlowTest {
protected:
    // Builds card selection for a hotel; `rolls` are the next random numbers (background, then the
    // rate prompt when it may show, then the countdown).
    CardSelectScene* open(int theme, std::initializer_list<std::uint32_t> rolls = { 0 })
    {
        // The numbers must be queued before the scene is created, since they are used up in order
        // while it is built and later when the countdown starts.
        harness->random->push(rolls);
        auto scene = CardSelectScene::scene(theme);
        // The layer under test is the scene's first child. The scene owns it and this is a plain
        // pointer, valid only while that scene lives.
        screen = dynamic_cast<CardSelectScene*>(scene->getChildren().front().get());
        harness->driver.runScene(scene);
        harness->driver.advance(1.5); // the card buttons have popped in
        return screen;
    }

    bool tapCard(int count) { return harness->driver.tap("card" + std::to_string(count)); }

    std::size_t sentTo(const std::string& path) const
    {
        // Counts every request sent so far, answered or not, whose address contains the path; each
        // match adds one as a bool.
        std::size_t n = 0;
        for (const auto& transfer : harness->transport->sent()) {
            n += transfer.url.find(path) != std::string::npos;
        }
        return n;
    }

    CardSelectScene* screen = nullptr;
};

TEST_F(CardSelectTest, ExactlyThePriceBuysTheCardsOneChipShortShowsTheAlertAndSendsNothing)
{
    UserData::getInstance()->playerData.chips = 11; // hotel 3: four cards cost 16, three cost 12
    open(3);
    // Four cards cost 16 and only 11 chips are there, so the tap must end in the alert, with no
    // request sent and the choice still open.
    ASSERT_TRUE(tapCard(4));
    harness->driver.advance(0.5);
    EXPECT_NE(harness->driver.find("popup"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("popup/panel/title"))->getText(),
        "Not Enough Chips");
    EXPECT_FALSE(screen->isChoosing);
    EXPECT_EQ(sentTo("getGameInfo"), 0u);
    harness->driver.tap("popup/panel/yes");
    EXPECT_EQ(shopTabs, std::vector<int> { 3 });

    // Three cards cost exactly 12, so an equal balance has to be enough. The same screen is used,
    // which also shows that the alert did not block later choices.
    UserData::getInstance()->playerData.chips = 12;
    ASSERT_TRUE(tapCard(3));
    ASSERT_EQ(sentTo("getGameInfo"), 1u);
    EXPECT_EQ(roundflow::sentFields(harness->transport->sent().back().url), "7::3::4::1.3.3");
    EXPECT_TRUE(screen->isChoosing);
}

TEST_F(CardSelectTest, ASecondTapDuringThePurchaseDoesNothing)
{
    open(0);
    ASSERT_TRUE(tapCard(2));
    screen->menuActionCardSelect(nullptr, 4); // the indicator covers the buttons, so call it directly
    // Had the second choice been accepted, there would be two requests or the chosen count would
    // have changed from 2 to 4.
    harness->driver.advance(0.5);
    EXPECT_EQ(sentTo("getGameInfo"), 1u);
    EXPECT_EQ(screen->chosenCards, 2);
}

TEST_F(CardSelectTest, TheCountdownStartsOnlyAfterTheReplyAndLastsSevenToSixteenSeconds)
{
    // The length is roll % 10 + 7, and these rolls reach both ends: 0 gives 7 seconds, and 19
    // gives 9 + 7 = 16.
    for (std::uint32_t roll : { 0u, 19u }) {
        SCOPED_TRACE(roll);
        // The framework has already set the fixture up once, and this repeats it for each case,
        // with TearDown at the end of the loop. Both must therefore cope with being run twice in a
        // row.
        SetUp();
        open(1, { 0, roll });
        ASSERT_TRUE(tapCard(2));
        harness->driver.advance(3);
        EXPECT_EQ(screen->countdown, -1);
        EXPECT_EQ(UserData::getInstance()->playerData.chips, 50); // nothing deducted before the reply
        // Taken after the three seconds of waiting, so the round's start is measured from the
        // reply and not from the tap.
        const double replied = harness->driver.time();
        ASSERT_TRUE(harness->transport->reply(
            "getGameInfo", 200, roundflow::reply(7, R"(,"config_packet":{"player_count":20,"round":99})")));
        harness->driver.advanceFrames(1);
        // Two cards in hotel 1 cost 4 chips, leaving 46, and they are taken only now that the
        // reply has been handled.
        EXPECT_EQ(UserData::getInstance()->playerData.chips, 50 - 4);
        EXPECT_EQ(UserData::getInstance()->config.round, 99);
        const int seconds = static_cast<int>(roll % 10) + 7;
        EXPECT_EQ(screen->countdown, seconds);
        EXPECT_EQ(screen->clockLabel->getText(),
            "00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds));
        harness->driver.advance(seconds + 1.0);
        EXPECT_EQ(roundStarted.theme, 1);
        EXPECT_EQ(roundStarted.cards, 2);
        EXPECT_NEAR(roundStarted.at - replied, seconds, 0.1);
        const auto effects = screentest::effectsPlayed(*harness->audio);
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "sounds/countdown.mp3"), 3); // at 3, 2 and 1
        TearDown();
    }
}

// A purchase reply with the round's seed: the countdown is the seed's (the server knows when the
// first number falls), whatever the device's random source holds, and the round keeps the seed.
TEST_F(CardSelectTest, ADealtRoundsCountdownComesFromItsSeed)
{
    // The last seed needs 52 bits, so cutting it to 32 on the way from the reply to the stored
    // value would fail the comparison below.
    for (std::uint64_t seed : { 5ULL, 8008135ULL, 4503599627370495ULL }) {
        SCOPED_TRACE(seed);
        SetUp();
        open(1, { 0, 0 });
        ASSERT_TRUE(tapCard(1));
        harness->driver.advance(1);
        ASSERT_TRUE(harness->transport->reply("getGameInfo", 200,
            roundflow::reply(7, R"(,"config_packet":{"player_count":20,"round":99,"seed":)" + std::to_string(seed) + "}")));
        harness->driver.advanceFrames(1);
        EXPECT_EQ(UserData::getInstance()->roundSeed, std::optional<std::uint64_t>(seed));
        // The expected length is worked out from fresh streams of the same seed. The queued device
        // roll of 0 would always give 7 instead.
        EXPECT_EQ(screen->countdown, RoundDeal::countdown(RoundStreams::seeded(seed)));
        TearDown();
    }
}

TEST_F(CardSelectTest, PurchaseFailuresEndWhereTheyShould)
{
    struct Case {
        const char* name;
        long status; // 0: no reply at all
        std::string body;
        bool toLoading;
    };
    // Failures split in two: a bad status or no reply leads back to loading, while a reply that
    // arrives but cannot be used lets the player choose again. Neither takes chips.
    const Case cases[] = {
        { "status 500", 500, "", true },
        { "no reply", 0, "", true },
        { "unreadable body", 200, "<html>", false },
        { "refused", 200, roundflow::reply(7, "", 3), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        open(0);
        ASSERT_TRUE(tapCard(1));
        // A missing reply is a transport failure, not a response with status 0, so it goes through
        // its own call; the log still reports it as error 0.
        if (c.status == 0) {
            harness->transport->fail("getGameInfo", "timed out");
        } else {
            harness->transport->reply("getGameInfo", c.status, c.body);
        }
        harness->driver.advanceFrames(1);
        EXPECT_EQ(screen->countdown, -1);
        EXPECT_EQ(UserData::getInstance()->playerData.chips, 50);
        if (c.toLoading) {
            EXPECT_TRUE(harness->logContains("Error " + std::to_string(c.status) + " in request"));
            harness->driver.advance(0.5);
            ASSERT_TRUE(harness->driver.tap("popup/panel/yes"));
            EXPECT_EQ(runningScene(), "loading");
        } else {
            EXPECT_TRUE(harness->logContains("Error in response"));
            EXPECT_FALSE(screen->isChoosing);
            EXPECT_EQ(screen->indicator, nullptr);
            // The earlier request stays in the list of sent ones, so a working second tap brings
            // the total to two.
            EXPECT_TRUE(tapCard(1)); // the player may pick again
            EXPECT_EQ(harness->transport->sent().size(), 2u);
        }
        TearDown();
    }
}

TEST_F(CardSelectTest, ARecordWithPlayerIdZeroStillStartsTheCountdown)
{
    open(0);
    ASSERT_TRUE(tapCard(1));
    harness->transport->reply("getGameInfo", 200, roundflow::reply(0));
    harness->driver.advanceFrames(1);
    // Seven is the shortest countdown, so this holds for any roll and tells a running countdown
    // from the idle value of -1.
    EXPECT_GE(screen->countdown, 7);
    EXPECT_EQ(UserData::getInstance()->playerData.userId, 7); // the record without a player is not taken
}

TEST_F(CardSelectTest, TheKeptRoundReportGoesFirstAndIsDroppedOnceAnswered)
{
    struct Case {
        const char* name;
        long status;
        std::string body;
        bool dropped;
    };
    // A readable answer settles the report even when it is a refusal, so the stored copy goes. A
    // status 500 or unreadable body leaves it unknown whether the report arrived, so the copy
    // stays for another try.
    const Case cases[] = {
        { "accepted", 200, roundflow::reply(7), true },
        { "refused as settled", 200, roundflow::reply(7, "", 5), true },
        { "status 500", 500, "", false },
        { "unreadable", 200, "oops", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PendingRoundReport::keep(harness->store(), "ABC123");
        open(0);
        ASSERT_TRUE(tapCard(1));
        // Only the report is on its way at this point; the purchase waits until the report has
        // been answered.
        ASSERT_EQ(harness->transport->waiting().size(), 1u);
        EXPECT_NE(harness->transport->waiting().front().url.find("/user_new/finishGame?finishInfo=ABC123"),
            std::string::npos);
        harness->transport->reply("finishGame", c.status, c.body);
        harness->driver.advanceFrames(1);
        EXPECT_EQ(PendingRoundReport::kept(harness->store()).empty(), c.dropped);
        EXPECT_EQ(sentTo("getGameInfo"), 1u); // the purchase follows whatever the answer
        EXPECT_EQ(sentTo("finishGame"), 1u);
        TearDown();
    }
}

TEST_F(CardSelectTest, TheRatePromptOnlyAfterTheTutorialAndNeverAfterOk)
{
    struct Case {
        int playcount;
        bool didTutorial;
        bool didReview;
        std::uint32_t roll;
        bool shown;
    };
    // The first three rows fix the limits: a play count of 3 is enough and 2 is not, and a roll of
    // 19 shows the prompt while 20 does not. The last two show that an unfinished tutorial or an
    // earlier OK rules it out even with the lowest roll.
    const Case cases[] = {
        { 3, true, false, 19, true },
        { 3, true, false, 20, false },
        { 2, true, false, 0, false },
        { 5, false, false, 0, false },
        { 5, true, true, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playcount * 1000 + c.roll);
        SetUp();
        // The settings must be stored before the screen opens, because the decision to show the
        // prompt is made as it is built.
        harness->store().setInt("playcount", c.playcount);
        harness->store().setBool("didTutorial", c.didTutorial);
        harness->store().setBool("didReview", c.didReview);
        open(0, { 0, c.roll });
        EXPECT_EQ(harness->driver.find("popup") != nullptr, c.shown);
        if (c.shown) {
            harness->driver.advance(0.5);
            ASSERT_TRUE(harness->driver.tap("popup/panel/yes"));
            EXPECT_TRUE(harness->store().getBool("didReview"));
            ASSERT_FALSE(harness->services().urlOpener().openedUrls().empty());
            EXPECT_EQ(harness->services().urlOpener().openedUrls().back(),
                "market://details?id=com.corvane.Pellamor");
        }
        TearDown();
    }
}

TEST_F(CardSelectTest, TheTutorialOverlayHandsOverToTheTutorialRoundWithoutSpending)
{
    StaticVars::tutorialState = 1;
    open(0);
    // Passes if the overlay blocks the tap or if the tap lands without sending anything; what
    // matters is that no purchase starts.
    EXPECT_FALSE(tapCard(2) && harness->transport->sent().size() > 0);
    // The overlay has its own card button, which moves the tutorial from state 1 to 2 and changes
    // the scene without any request or cost.
    ASSERT_TRUE(harness->driver.tap("tutorial/card1"));
    EXPECT_EQ(StaticVars::tutorialState, 2);
    EXPECT_EQ(runningScene(), "tutorial");
    EXPECT_TRUE(harness->transport->sent().empty());
    EXPECT_EQ(UserData::getInstance()->playerData.chips, 50);
}

TEST_F(CardSelectTest, ThePatternsPopupOpensAndCloses)
{
    open(0);
    ASSERT_TRUE(harness->driver.tap("patterns"));
    // Gives the popup time to finish opening before its close button is tapped.
    harness->driver.advance(0.5);
    ASSERT_NE(harness->driver.find("patternsPopup"), nullptr);
    ASSERT_TRUE(harness->driver.tap("patternsPopup/panel/close"));
    EXPECT_EQ(harness->driver.find("patternsPopup"), nullptr);
}

} // namespace
