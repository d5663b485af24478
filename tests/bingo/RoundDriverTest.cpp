#include "bingo/rules/RoundDriver.h"
#include "FakeSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Kind = RoundDriver::EventKind;
using Event = RoundDriver::Event;
using std::chrono::milliseconds;

std::int64_t wallAt(milliseconds t)
{
    return 1'700'000'000 + t.count() / 1000;
}

std::vector<Event> concat(std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two opponents of one card each and no items (R = 240: one card, no budget, reports wait 2.4 s);
// two bingos available. The calls are the five numbers of the first opponent's column 0, so its
// card wins on the fifth call; the player's bingo then takes the last one and the round ends 1.5 s
// later. Nothing is called after the end, and the second opponent is never heard of.
TEST(RoundDriver, ScriptedRoundProducesItsEventList)
{
    ScriptedSource random { { 240 } };
    MixedSource entropy { 3 };
    AutoPlayerRules opponents(2, { 1, 1, 1, 1, 1, 1 }, random.source(), entropy.source());
    ASSERT_EQ(opponents.totalCards(), 2);
    std::vector<int> order;
    for (int r = 0; r < 5; ++r) {
        order.push_back(opponents.opponents()[0].autoCards[0].cells()[cellIndex(0, r)].number);
    }
    // The second card must not hold all five (it would win too).
    const CardCells& other = opponents.opponents()[1].autoCards[0].cells();
    ASSERT_FALSE(std::all_of(order.begin(), order.end(), [&](int n) {
        return std::any_of(
            other.begin(), other.end(), [n](const CellState& cell) { return cell.number == n; });
    }));

    RoundRules::Setup setup;
    setup.cardCount = 1;
    setup.opponentCount = opponents.opponentCount();
    setup.opponentCards = opponents.totalCards();
    setup.percent = 100;
    RoundRules round(setup, scriptedOrder(order), {}, random.source());
    RoundDriver driver(round, opponents, wallAt);

    std::vector<Event> events = driver.advanceTo(milliseconds(26000));
    events = concat(events, driver.playerBingo());
    events = concat(events, driver.advanceTo(milliseconds(60000)));

    const std::vector<Event> expected {
        { milliseconds(300), Kind::Start, 0, 2 },
        { milliseconds(3300), Kind::Call, order[0], 2 },
        { milliseconds(8300), Kind::Call, order[1], 2 },
        { milliseconds(13300), Kind::Call, order[2], 2 },
        { milliseconds(18300), Kind::Call, order[3], 2 },
        { milliseconds(23300), Kind::Call, order[4], 2 },
        { milliseconds(25700), Kind::OpponentBingo, 1, 1 },
        { milliseconds(26000), Kind::PlayerBingo, 2, 0 },
        { milliseconds(27500), Kind::Finish, 0, 0 },
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(round.isRunning());
    EXPECT_EQ(round.calledNumbers(), order);
}

// No opponents: all 75 numbers are called 5 s apart, the calling stops on the next run, and the
// player's bingo on the only card ends the round, though no bingo was ever available.
TEST(RoundDriver, AfterSeventyFiveCallsTheCallingStopsAndTheDoneRoundEnds)
{
    MixedSource random { 8 };
    AutoPlayerRules opponents(0, {}, random.source(), random.source());
    RoundRules::Setup setup;
    setup.cardCount = 1;
    RoundRules round(
        setup, RoundRules::randomCallOrder(random.source(), random.source()), {}, random.source());
    RoundDriver driver(round, opponents, wallAt);

    // Advancing in uneven steps gives the same steps as one jump.
    std::vector<Event> events;
    for (long long t = 0; t <= 400000; t += 777) {
        events = concat(events, driver.advanceTo(milliseconds(t)));
    }
    ASSERT_EQ(events.size(), 77u);
    EXPECT_EQ(events.front().kind, Kind::Start);
    for (int k = 0; k < 75; ++k) {
        EXPECT_EQ(events[1 + k].kind, Kind::Call);
        EXPECT_EQ(events[1 + k].time, RoundSchedule::callTime(k));
    }
    EXPECT_EQ(events.back(), (Event { RoundSchedule::callTime(75), Kind::CallingStopped, 0, 0 }));
    EXPECT_TRUE(round.isRunning());

    events = driver.playerBingo();
    events = concat(events, driver.advanceTo(milliseconds(500000)));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::PlayerBingo);
    EXPECT_EQ(events[0].bingosLeft, 0);
    EXPECT_EQ(events[1].kind, Kind::Finish);
    EXPECT_EQ(events[1].time - events[0].time, RoundSchedule::kFinishDelay);
}

// The two ways a round ends without a result. A refused call (the game lost its connection) calls
// nothing; leaving drops the opponent's report still on its way. Either way no step follows and
// the round books nothing more.
TEST(RoundDriver, ARefusedCallOrLeavingEndsTheRoundForGood)
{
    for (const bool leave : { false, true }) {
        SCOPED_TRACE(leave ? "leaving" : "refused call");
        ScriptedSource random { { 240 } }; // one card each, no items, reports wait 2.4 s
        MixedSource entropy { 3 };
        AutoPlayerRules opponents(1, { 1, 1, 1, 1, 1, 1 }, random.source(), entropy.source());
        std::vector<int> order;
        for (int r = 0; r < 5; ++r) {
            order.push_back(opponents.opponents()[0].autoCards[0].cells()[cellIndex(0, r)].number);
        }
        RoundRules::Setup setup;
        setup.opponentCount = 1;
        setup.opponentCards = 1;
        setup.percent = 100;
        std::vector<std::pair<int, int>> booked;
        RoundRules round(
            setup, scriptedOrder(order), [&](int kind, int delta) { booked.emplace_back(kind, delta); },
            random.source());
        int callsAllowed = leave ? 75 : 3;
        RoundDriver driver(round, opponents, wallAt, [&callsAllowed] { return callsAllowed-- > 0; });

        // The opponent's card wins on the fifth call; its report would come 2.4 s later.
        std::vector<Event> events = driver.advanceTo(RoundSchedule::callTime(4));
        if (leave) {
            ASSERT_EQ(events.size(), 6u);
            EXPECT_EQ(driver.waitingReports(), 1u);
            driver.stop();
        } else {
            ASSERT_EQ(events.size(), 5u);
            EXPECT_EQ(events.back(), (Event { RoundSchedule::callTime(3), Kind::CallRefused, 0, 1 }));
            EXPECT_EQ(round.calledNumbers().size(), 3u);
        }
        EXPECT_EQ(driver.waitingReports(), 0u);
        EXPECT_TRUE(round.isOver());
        EXPECT_FALSE(round.isRunning());

        const std::size_t bookedBefore = booked.size();
        EXPECT_TRUE(driver.advanceTo(milliseconds(400000)).empty());
        EXPECT_TRUE(driver.playerBingo().empty());
        EXPECT_TRUE(driver.opponentBingo().empty());
        EXPECT_EQ(round.bookDaub(), 0);
        EXPECT_EQ(round.bookCellItem(ItemType::Coins), 0);
        EXPECT_EQ(booked.size(), bookedBefore);
        EXPECT_EQ(round.bingosLeft(), 1);
    }
}

} // namespace
