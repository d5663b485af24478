/*
 * Exercises the popups that follow a bingo round, from the summary through chest rewards and
 * level-up to the collection view, mostly by tapping named nodes on a driven clock and checking
 * labels, callbacks and bookings. Winnings go first into pending tallies in the UserData
 * singleton, apart from the player's balances, so the tests read both sides. The fixtures prepare
 * a screen, run it, add one popup and advance time until it can be tapped. Random draws and server
 * answers are scripted through the harness, and a frame is advanced after an answer before its
 * effect is read. Tests that loop over cases run SetUp() again in each pass, because the singleton
 * would otherwise carry one case into the next.
 */
#include "../bingo/RoundFlowSupport.h"

#include "bingo/SummaryLayer.h"
#include "meta/ChestRoll.h"
#include "meta/CollectionDetailLayer.h"
#include "meta/LevelupLayer.h"
#include "meta/RewardLayer.h"

#include <algorithm>
#include <set>

namespace {

using roundflow::RoundFlowTest;

// Reads the pending sum of one reward kind, which is separate from the balances in playerData: a
// key won in a chest shows here and not in playerData.keys.
int tally(RewardDataType type)
{
    return UserData::getInstance()->getRewardData(type);
}

TEST(SummarySuffix, FollowsTheLastDigitAlone)
{
    // Only the last digit counts, so 11, 12 and 13 read like 1, 2 and 3, and 10 goes with 4
    // because its last digit is 0.
    const std::pair<int, const char*> cases[] = { { 1, "ST" }, { 2, "ND" }, { 3, "RD" }, { 4, "TH" },
        { 10, "TH" }, { 11, "ST" }, { 12, "ND" }, { 13, "RD" }, { 21, "ST" } };
    for (const auto& [place, suffix] : cases) {
        EXPECT_EQ(SummaryLayer::placeSuffix(place), suffix) << place;
    }
}

TEST_F(RoundFlowTest, SummaryShowsOneYellowStarPerBingoAndContinueCallsBackOnce)
{
    int called = 0;
    auto screen = Common::create();
    run(screen);
    // A button of the screen below, beside the summary's panel: out of a player's reach.
    int below = 0;
    auto under = engine::Button::create("images/CommonImages/btn_close.png");
    ASSERT_NE(under, nullptr);
    under->setName("under");
    under->setPosition(40, 40);
    under->setClickCallback([&](engine::Button&) { ++below; });
    screen->addChild(under);
    // Place 12 with 3 bingos: the place gives the badge suffix "ND" checked below, the bingos give
    // star0 to star2.
    auto summary = SummaryLayer::create([&] { ++called; }, 12, 3, false);
    ASSERT_NE(summary, nullptr);
    screen->addChild(summary, 1000);
    // The stars are compared at their final scale of 1, so the entrance has to be over before
    // anything is read.
    harness->driver.advance(2.5);
    EXPECT_FALSE(harness->driver.tap(under.get()));
    // Tapping the covered button by its node is refused, so the same spot is also pressed by world
    // coordinates. That shows the touch itself is held back, not just the lookup of the button.
    harness->driver.tap(engine::Vec2(40, 40) + screen->contentNode->localToWorld(engine::Vec2()));
    EXPECT_EQ(below, 0) << "the summary keeps the touches from the screen below";
    for (int j = 0; j < 4; ++j) {
        engine::Node* star = harness->driver.find("panel/star" + std::to_string(j));
        // Asks for one star more than there are bingos, so a surplus star fails as well as a
        // lacking one.
        EXPECT_EQ(star != nullptr, j < 3) << j;
        if (star) {
            EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
        }
    }
    EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("badge/suffix"))->getText(), "ND");
    ASSERT_TRUE(harness->driver.tap("panel/Continue"));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(summary->getParent(), nullptr);
}

TEST(ChestRollRules, AtMostOnePieceAndNoneForACompleteCollection)
{
    // Every draw 0: each chest would give the piece, and experience otherwise.
    const UniformRandom32 zeros = [] {
        return 0u;
    };
    const auto amount = [](RewardDataType) {
        return 5;
    };
    // Four chests with 3 pieces owned: one chest gives the piece and the other 3 give ordinary
    // rewards, although their draws of 0 would give the piece again.
    ChestRoll::Result open = ChestRoll::open(4, 3, zeros, amount);
    EXPECT_TRUE(open.pieceWon);
    ASSERT_EQ(open.rewards.size(), 3u);
    EXPECT_EQ(open.rewards[0].kind, RewardDataType::XP);

    // With all 16 pieces owned the same draws cannot give a piece, so all 4 chests become rewards.
    ChestRoll::Result full = ChestRoll::open(4, 16, zeros, amount);
    EXPECT_FALSE(full.pieceWon);
    EXPECT_EQ(full.rewards.size(), 4u);

    // The second draw picks the kind: 29 experience, 30 chips, 53 chips, 54 coins, 84 keys.
    const std::pair<std::uint32_t, RewardDataType> kinds[]
        = { { 29, RewardDataType::XP }, { 30, RewardDataType::CHIP }, { 53, RewardDataType::CHIP },
              { 54, RewardDataType::COIN }, { 83, RewardDataType::COIN }, { 84, RewardDataType::KEYS } };
    for (const auto& [r2, kind] : kinds) {
        // A first draw of 50 does not give the piece, which leaves the kind to the second. The
        // list holds just these two, so a roll that asked for a third would read beyond its end;
        // the amount comes from the callback and takes no draw.
        std::vector<std::uint32_t> draws { 50, r2 };
        std::size_t next = 0;
        ChestRoll::Result one = ChestRoll::open(
            1, 0, [&] { return draws[next++]; }, amount);
        ASSERT_EQ(one.rewards.size(), 1u);
        EXPECT_EQ(one.rewards[0].kind, kind) << r2;
    }
}

class RewardTest : public RoundFlowTest {
protected:
    // Shows the reward popup on a new screen and waits a second so that its buttons can be tapped.
    // The returned pointer does not own the layer, so it must not be used once the layer's screen
    // has been replaced. Keys and tallies in UserData have to be set before this call, as the
    // tests here do.
    RewardLayer* open(std::function<void()> done = {})
    {
        auto screen = Common::create();
        run(screen);
        auto layer = RewardLayer::create(std::move(done), 0);
        rewards = layer.get();
        screen->addChild(layer, 1000);
        harness->driver.advance(1.0);
        return rewards;
    }

    RewardLayer* rewards = nullptr;
};

TEST_F(RewardTest, ARoundWithoutChestsShowsOneAndSkipSpendsNothing)
{
    // No chest tally is set, yet the panel has to show one chest. With 0 keys, Open All cannot pay
    // for it and brings up needKeys instead.
    UserData::getInstance()->playerData.keys = 0;
    int done = 0;
    open([&] { ++done; });
    EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("panel/chestCount"))->getText(), "x1");
    ASSERT_TRUE(harness->driver.tap("panel/Open All"));
    ASSERT_NE(harness->driver.find("needKeys"), nullptr);
    harness->driver.advance(0.5);
    ASSERT_TRUE(harness->driver.tap("Skip"));
    EXPECT_EQ(harness->driver.find("needKeys"), nullptr);
    harness->driver.advance(0.3);
    ASSERT_TRUE(harness->driver.tap("panel/Continue"));
    EXPECT_EQ(done, 1);
    // Nothing was opened, so the balance and the tally both stay at 0; a spent key would show as
    // -1 in the tally once Continue has booked it.
    EXPECT_EQ(UserData::getInstance()->playerData.keys, 0);
    EXPECT_EQ(tally(RewardDataType::KEYS), 0);
}

TEST_F(RewardTest, OpenAllWithExactlyTheKeysLeavesNoneAndContinueBooksThemNegative)
{
    UserData& profile = *UserData::getInstance();
    profile.setRewardChange(RewardDataType::CHEST, 3);
    // One key is already pending before any chest opens, so the sums below keep it apart from the
    // keys won in chests.
    profile.setRewardChange(RewardDataType::KEYS, 1);
    profile.collectionList = std::vector<std::vector<bool>>(10, std::vector<bool>(16, true)); // no piece
    // Chests: r1 50 then r2 90 (keys) for all three.
    harness->random->push({ 50, 90, 50, 90, 50, 90 });
    int done = 0;
    open([&] { ++done; });
    ASSERT_TRUE(harness->driver.tap("panel/Open All"));
    // The balance is not set in this test: ending at 0 after 3 keys were spent means it relies on
    // the fixture starting with 3.
    EXPECT_EQ(profile.playerData.keys, 0);
    EXPECT_EQ(rewards->keysSpent(), 3);
    const int keysWon = tally(RewardDataType::KEYS) - 1;
    EXPECT_GT(keysWon, 0); // chest keys go to the tally, not to the balance
    EXPECT_EQ(harness->driver.find("panel/Continue"), nullptr);
    // Continue comes only after the opening has played out, and the wait grows by 0.2 seconds a
    // chest: 3 chests take 0.6 + 1.6 + 0.3 = 2.5 seconds, 6 take 3.1.
    harness->driver.advance(3 * 0.2 + 1.6 + 0.3);
    ASSERT_TRUE(harness->driver.tap("panel/Continue"));
    // Spent keys reach the tally at Continue and not when the chests open. With 1 key won, for
    // example, the tally goes from 2 to 2 - 3 = -1, a net loss for the round.
    EXPECT_EQ(tally(RewardDataType::KEYS), 1 + keysWon - 3);
    EXPECT_EQ(done, 1);
}

// A dealt round's chests hold what its seed draws (the server counts on it), whatever the device's
// own random source yields.
TEST_F(RewardTest, ADealtRoundsChestsHoldWhatItsSeedDraws)
{
    std::vector<std::array<int, 4>> held;
    for (std::uint32_t device : { 3u, 97u }) {
        // Runs the fixture's setup again so that the second pass does not inherit the tallies,
        // keys and screen of the first; only the device's random seed may differ between the two.
        SetUp();
        UserData& profile = *UserData::getInstance();
        profile.roundSeed = 123456789;
        profile.playerData.keys = 6;
        profile.setRewardChange(RewardDataType::CHEST, 6);
        profile.collectionList = std::vector<std::vector<bool>>(10, std::vector<bool>(16, true)); // no piece
        harness->random->seed(device);
        open();
        ASSERT_TRUE(harness->driver.tap("panel/Open All"));
        harness->driver.advance(6 * 0.2 + 1.6 + 0.3);
        // Continue has not been tapped, so the tally does not yet contain the spent keys. Adding
        // them shifts both passes alike and leaves the comparison to what the chests held.
        held.push_back({ tally(RewardDataType::XP), tally(RewardDataType::CHIP), tally(RewardDataType::COIN),
            tally(RewardDataType::KEYS) + rewards->keysSpent() });
    }
    EXPECT_EQ(held[0], held[1]);
}

TEST_F(RewardTest, ChestsOpenOnceEvenWhenTheShopOpenedDuringTheirFlightComesBack)
{
    UserData& profile = *UserData::getInstance();
    // 10 keys pay for 3 chests and would pay for 3 more, so a second opening would go through and
    // show as a balance of 4 instead of 7.
    profile.playerData.keys = 10;
    profile.setRewardChange(RewardDataType::CHEST, 3);
    profile.collectionList = std::vector<std::vector<bool>>(10, std::vector<bool>(16, true)); // no piece
    harness->random->push({ 50, 90, 50, 90, 50, 90, 50, 90, 50, 90, 50, 90 }); // keys, twice over
    int done = 0;
    open([&] { ++done; });
    ASSERT_TRUE(harness->driver.tap("panel/Open All"));
    const int keysWon = tally(RewardDataType::KEYS);
    ASSERT_GT(keysWon, 0);
    // While the chests fly, the key button opens the shop; closing it leaves the chests open.
    harness->driver.advance(0.2);
    ASSERT_TRUE(harness->driver.tap("panel/keyButton"));
    ASSERT_EQ(shopTabs.size(), 1u);
    closeShop();
    // The result of this tap is not checked: the button may still be there or not, and what counts
    // is that the keys and tallies below do not move.
    harness->driver.tap("panel/Open All");
    EXPECT_EQ(profile.playerData.keys, 7);
    EXPECT_EQ(rewards->keysSpent(), 3);
    EXPECT_EQ(tally(RewardDataType::KEYS), keysWon) << "no second set of chest rewards";
    EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("panel/keyButton/keys"))->getText(), "7");

    // After they opened, the shop again: still one payment, and the report books what the screen showed.
    harness->driver.advance(3 * 0.2 + 1.6 + 0.3);
    ASSERT_TRUE(harness->driver.tap("panel/keyButton"));
    closeShop();
    harness->driver.tap("panel/Open All");
    EXPECT_EQ(harness->driver.find("panel/Open All"), nullptr);
    ASSERT_TRUE(harness->driver.tap("panel/Continue"));
    // Calls the handler directly, past the button, so the guard against booking twice has to sit
    // in the layer itself. A second booking would leave keysWon - 6.
    rewards->menuActionContinue(nullptr); // a second continue books nothing more
    EXPECT_EQ(profile.playerData.keys, 7);
    EXPECT_EQ(tally(RewardDataType::KEYS), keysWon - 3);
    EXPECT_EQ(done, 1);
}

TEST_F(RewardTest, TwoLevelsOfExperienceOpenOneLevelUpThatBooksItsBonus)
{
    UserData& profile = *UserData::getInstance();
    profile.setRewardChange(RewardDataType::XP, 250); // exp 10 + 250 passes 100 twice
    int done = 0;
    open([&] { ++done; });
    // Brings up Continue directly, so no chest is opened and the chips counted below come from the
    // level-up.
    rewards->makeContinue();
    harness->driver.advance(0.3);
    ASSERT_TRUE(harness->driver.tap("panel/Continue"));
    harness->driver.tap("panel/Continue"); // the button no longer reacts
    const auto levelups = std::count_if(rewards->getChildren().begin(), rewards->getChildren().end(),
        [](const auto& child) { return child->getName() == "levelup"; });
    EXPECT_EQ(levelups, 1);
    // One popup stands for both levels: it books 6 chips, against the 4 that a single level books
    // in the level-up test below.
    EXPECT_EQ(tally(RewardDataType::CHIP), 4 + 2);
    // The round's callback has to wait for the level-up popup, which is still open here.
    EXPECT_EQ(done, 0);
}

TEST_F(RoundFlowTest, LevelUpShowsTheNextLevelAndTheUnlockPanelSetsNewThemeOnlyOnCheckOut)
{
    // The Check Out pass goes first and leaves newTheme at 1, while the second expects 0, so the
    // value has to be put back in between. SetUp() and TearDown() enclose each pass, in addition
    // to the calls gtest itself makes around the test.
    for (bool checkOut : { true, false }) {
        SCOPED_TRACE(checkOut);
        SetUp();
        UserData::getInstance()->playerData.level = 2; // level 3 opens hotel 1
        int done = 0;
        auto screen = Common::create();
        run(screen);
        screen->addChild(LevelupLayer::create([&] { ++done; }), 1000);
        // The bonus is booked as soon as the popup is on the screen, before time passes or a
        // button is tapped.
        EXPECT_EQ(tally(RewardDataType::CHIP), 4);
        harness->driver.advance(1.0);
        EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("panel/level"))->getText(), "3");
        ASSERT_TRUE(harness->driver.tap("panel/Continue"));
        harness->driver.tap("panel/Continue"); // the button no longer reacts: one unlock panel
        harness->driver.advance(0.5);
        ASSERT_NE(harness->driver.find("unlock"), nullptr);
        EXPECT_EQ(harness->driver.find("unlock")->getParent()->getChildCount(), 2u); // content and the panel
        EXPECT_EQ(dynamic_cast<engine::Label*>(harness->driver.find("unlock/panel/themeTitle"))->getText(),
            "Arthur's Castle");
        ASSERT_TRUE(harness->driver.tap(checkOut ? "unlock/panel/Check Out" : "unlock/panel/Continue"));
        EXPECT_EQ(StaticVars::newTheme, checkOut ? 1 : 0);
        EXPECT_EQ(done, 1);
        TearDown();
    }
    EXPECT_EQ(LevelupLayer::unlockedTheme(1), 0); // hotel 0 is never announced
    EXPECT_EQ(LevelupLayer::unlockedTheme(70), 9);
}

class CollectionTest : public RoundFlowTest {
protected:
    // Gives hotels 0 and 1 the same pieces and opens hotel 1. Ownership starts at piece 3 and
    // wraps around: 15 owned fill 3 to 15, then 0 and 1; 4 owned fill 3 to 6.
    CollectionDetailLayer* open(int owned, bool award, std::function<void()> done = {})
    {
        std::vector<bool> pieces(16, false);
        for (int i = 0; i < owned; ++i) {
            pieces[(i + 3) % 16] = true; // piece 2 stays missing with 15 owned
        }
        UserData::getInstance()->collectionList = { pieces, pieces };
        auto screen = Common::create();
        run(screen);
        auto layer = CollectionDetailLayer::create(std::move(done), 1, award);
        popup = layer;
        screen->addChild(layer, 2000);
        harness->driver.advance(0.5);
        return popup.get();
    }

    // Holds a reference of its own, so a test can still ask the popup for its parent after it has
    // been closed and has left the screen.
    engine::RefPtr<CollectionDetailLayer> popup;
};

TEST_F(CollectionTest, FifteenPiecesAwardTheMissingOneAndTheStampLandsTwoSecondsAfterTheReply)
{
    int closed = 0;
    open(15, true, [&] { ++closed; });
    // The piece is chosen and the request sent before the server answers; with one piece missing
    // the draw has no choice.
    EXPECT_EQ(popup->awardedPiece(), 2);
    ASSERT_EQ(harness->transport->waiting().size(), 1u);
    // The last two fields are the hotel and the awarded piece.
    EXPECT_EQ(roundflow::sentFields(harness->transport->waiting().front().url), "7::1::2");
    EXPECT_EQ(harness->driver.find("picture/close"), nullptr);
    harness->transport->reply("setCollectionInfo", 200,
        roundflow::reply(7, R"(,"collection_packet":[[0],[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]])"));
    harness->driver.advanceFrames(1);
    ASSERT_NE(harness->driver.find("picture/stamp"), nullptr);
    EXPECT_FALSE(harness->driver.find("picture/stamp")->isVisible());
    // Drops the sounds heard so far, so item_drop must have played after this point to be found
    // below.
    harness->audio->clearCalls();
    // 1.9 seconds stay just short of the two-second delay, and the further 0.2 go past it, to 2.1.
    harness->driver.advance(1.9);
    EXPECT_FALSE(harness->driver.find("picture/stamp")->isVisible());
    harness->driver.advance(0.2);
    EXPECT_TRUE(harness->driver.find("picture/stamp")->isVisible());
    const auto effects = screentest::effectsPlayed(*harness->audio);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sounds/item_drop.mp3"), effects.end());
    ASSERT_TRUE(harness->driver.tap("picture/close"));
    EXPECT_EQ(closed, 1);
}

// A reply may carry a hotel's list shorter than the 16 pieces. With every listed piece owned the
// draw must not look for a missing one among them forever: a piece beyond the list is awarded, and
// each of those can come.
TEST_F(CollectionTest, AShortListWithEveryPieceOwnedAwardsAPieceBeyondIt)
{
    std::set<int> awarded;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Each seed needs an empty transport as well as a new profile; otherwise front() would go
        // on returning the first seed's request.
        SetUp();
        harness->random->seed(seed);
        UserData::getInstance()->collectionList = { {}, { true, true, true, true, true } };
        auto screen = Common::create();
        run(screen);
        auto layer = CollectionDetailLayer::create({}, 1, true);
        ASSERT_NE(layer, nullptr);
        screen->addChild(layer, 2000);
        const int piece = layer->awardedPiece();
        EXPECT_GE(piece, 5);
        EXPECT_LT(piece, 16);
        awarded.insert(piece);
        EXPECT_EQ(roundflow::sentFields(harness->transport->waiting().front().url),
            "7::1::" + std::to_string(piece));
        TearDown();
    }
    // Pieces 5 to 15 are 11 values, and all must turn up within the 60 seeds, so a draw that took
    // the first free piece each time would fail here.
    EXPECT_EQ(awarded.size(), 11u);
}

TEST_F(CollectionTest, FailedAwardRepliesChangeNothingButStillOfferClose)
{
    struct Case {
        const char* name;
        long status;
        std::string body;
        const char* log;
    };
    // Status 0 marks the case without any HTTP answer, which goes through fail() instead of
    // reply(). The refused packet lists a single piece for hotel 1, so taking it over would turn
    // the count of 4 into 1. The empty list comes with a successful reply and has no log line to
    // look for, hence the null.
    const Case cases[] = {
        { "status 500", 500, "", "Error 500 in request" },
        { "no reply", 0, "", "Error 0 in request" },
        { "unreadable", 200, "{", "Error in response" },
        { "refused", 200, roundflow::reply(7, R"(,"collection_packet":[[1],[1]])", 2), "Error in response" },
        { "empty list", 200, roundflow::reply(7, R"(,"collection_packet":[])"), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        open(4, true);
        if (c.status == 0) {
            harness->transport->fail("setCollectionInfo", "refused");
        } else {
            harness->transport->reply("setCollectionInfo", c.status, c.body);
        }
        harness->driver.advanceFrames(1);
        // The awarded piece must not stay counted without the server's word: 4 pieces before, 4
        // after.
        EXPECT_EQ(UserData::getInstance()->getCollectionCount(1), 4);
        if (c.log) {
            EXPECT_TRUE(harness->logContains(c.log));
        }
        EXPECT_EQ(popup->indicator, nullptr);
        EXPECT_NE(harness->driver.find("picture/close"), nullptr);
        TearDown();
    }
}

TEST_F(CollectionTest, ViewingModeHasCloseAndNoRequest)
{
    open(16, false);
    // Viewing must ask nothing of the server, so the whole history of requests has to be empty,
    // not just the list of waiting ones.
    EXPECT_TRUE(harness->transport->sent().empty());
    EXPECT_NE(harness->driver.find("picture/stamp"), nullptr);
    ASSERT_TRUE(harness->driver.tap("picture/close"));
    EXPECT_EQ(popup->getParent(), nullptr);
}

} // namespace
