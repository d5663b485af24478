/*
 * Checks the bookkeeping of a bingo round without any screen: what is booked as cost and reward,
 * which bingos count, which numbers are called, and when the round ends. A round gets its call
 * order, its booking callback and its randomness from outside, so the tests script all three and
 * read the bookings back from a log. A round has to be started before it calls numbers or counts
 * opponents' bingos, and a result that says it finishes is separate from the finishGame call that
 * closes it. The last tests cover the timing of calls and ticks and the display rules of the
 * status panels.
 */
#include "FakeSources.h"
#include "bingo/rules/RoundRules.h"
#include "deal/RoundSchedule.h"
#include "bingo/rules/StatusPanelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Booking = std::pair<int, int>;

// Records what the round books, in order.
struct BookingLog {
    std::vector<Booking> entries;

    // The callback keeps a pointer to this log, so the log has to outlive the round that books
    // into it and must not be moved meanwhile.
    RewardBooking seam()
    {
        return [this](int kind, int delta) {
            entries.emplace_back(kind, delta);
        };
    }

    int total(int kind) const
    {
        int sum = 0;
        for (const auto& [k, delta] : entries) {
            sum += k == kind ? delta : 0;
        }
        return sum;
    }
};

// Gives each opponent exactly one card, so one number sets both the player count and the cards
// that the percentage applies to. Theme 1 is the default; tests that need other rewards or costs
// overwrite it before building the round.
RoundRules::Setup setupWith(int cards, int opponentCards, int percent)
{
    RoundRules::Setup setup;
    setup.theme = 1;
    setup.cardCount = cards;
    setup.opponentCount = opponentCards;
    setup.opponentCards = opponentCards;
    setup.percent = percent;
    return setup;
}

// The cost is booked once, on construction, as (theme + 1) × cards: theme 4 with 3 cards costs 15.
// The player's own cards do not raise the number of bingos: 30 % of the 7 opponent cards is 2.1,
// cut to 2, whether the player holds one card or four. The player count is the 7 opponents plus
// the player.
TEST(RoundRules, BuildingBooksTheCardsAndCountsBingosAndPlayers)
{
    const struct {
        int theme;
        int cards;
        int cost;
    } cases[] = { { 0, 1, -1 }, { 0, 4, -4 }, { 9, 4, -40 }, { 4, 3, -15 } };
    for (const auto& c : cases) {
        BookingLog log;
        RoundRules::Setup setup = setupWith(c.cards, 7, 30);
        setup.theme = c.theme;
        ScriptedSource random { { 0 } };
        const RoundRules round(setup, scriptedOrder({}), log.seam(), random.source());
        EXPECT_EQ(log.entries, (std::vector<Booking> { { TallyKind::COST, c.cost } }));
        EXPECT_EQ(round.bingosTotal(), 2);
        EXPECT_EQ(round.bingosLeft(), 2);
        EXPECT_EQ(round.playerCount(), 8);
        EXPECT_FALSE(round.isRunning());
    }
}

// Bingos of the player (P) and opponents (O) in order, with the count, place and end each gives.
TEST(RoundRules, BingosLeftPlacesAndTheEnd)
{
    // One bingo and what it must report. An uncounted bingo has place 0 and adds no winner row.
    struct Step {
        char who;
        bool counted;
        int place;
        int left;
        bool finishes;
    };
    const struct {
        const char* name;
        int cards;
        int opponentCards;
        int percent;
        std::vector<Step> steps;
    } cases[] = {
        { "opponents then the player take the last", 4, 4, 50,
            { { 'O', true, 1, 1, false }, { 'P', true, 2, 0, true }, { 'O', false, 0, 0, false },
                { 'P', true, 3, 0, false } } },
        { "an opponent takes the last", 2, 10, 30,
            { { 'P', true, 1, 2, false }, { 'O', true, 2, 1, false }, { 'O', true, 3, 0, true } } },
        { "none available: 0, never −1, and no end", 1, 3, 20,
            { { 'O', false, 0, 0, false }, { 'P', true, 1, 0, false } } },
        { "the fourth bingo ends with bingos left", 4, 20, 50,
            { { 'P', true, 1, 9, false }, { 'O', true, 2, 8, false }, { 'P', true, 3, 7, false },
                { 'P', true, 4, 6, false }, { 'P', true, 5, 5, true } } },
    };
    // An opponent's bingo counts only while one is left, but the player's own counts even at 0 and
    // still gets the next place. The end is reported when the last available bingo is taken or at
    // the player's fourth. In the third case 20 % of 3 cards is 0.6, cut to 0, so no last bingo
    // can be taken and the player's win does not end the round.
    for (const auto& c : cases) {
        ScriptedSource random { { 0 } };
        RoundRules round(
            setupWith(c.cards, c.opponentCards, c.percent), scriptedOrder({}), {}, random.source());
        round.start();
        std::vector<RoundRules::WinnerRow> rows;
        for (const Step& step : c.steps) {
            const RoundRules::Bingo bingo = step.who == 'P' ? round.addBingo() : round.autoBotCallBack();
            EXPECT_EQ(bingo.counted, step.counted) << c.name;
            EXPECT_EQ(bingo.place, step.place) << c.name;
            EXPECT_EQ(bingo.bingosLeft, step.left) << c.name;
            EXPECT_EQ(bingo.finishes, step.finishes) << c.name;
            EXPECT_GE(round.bingosLeft(), 0) << c.name;
            if (step.counted) {
                // Rows are added in the order of the counted bingos, so a bingo's place is its
                // row's position counted from 1.
                rows.push_back({ step.who == 'P' });
            }
        }
        EXPECT_EQ(round.winners(), rows) << c.name;
    }
}

// 20 % of 10 opponent cards makes 2 bingos, so the second counted report is the last. The report
// made before the start must not use one up, or the round would end one bingo early.
TEST(RoundRules, RoundEndsOnceAndLateReportsChangeNothing)
{
    ScriptedSource random { { 0 } };
    RoundRules round(setupWith(2, 10, 20), scriptedOrder({}), {}, random.source());
    EXPECT_FALSE(round.autoBotCallBack().counted); // not started yet
    round.start();
    EXPECT_FALSE(round.autoBotCallBack().finishes);
    EXPECT_TRUE(round.autoBotCallBack().finishes);
    EXPECT_TRUE(round.finishGame());
    // Only the first call returns true, which lets a caller run its end sequence once even if
    // several events ask for the end.
    EXPECT_FALSE(round.finishGame());
    const RoundRules::Bingo late = round.autoBotCallBack();
    EXPECT_FALSE(late.counted);
    EXPECT_EQ(round.winners().size(), 2u);
    EXPECT_FALSE(round.addBingo().finishes); // after the end nothing ends it again

    // Ended by the player's fourth bingo with bingos left: a later opponent report is ignored.
    RoundRules early(setupWith(4, 20, 50), scriptedOrder({}), {}, random.source());
    early.start();
    for (int b = 0; b < 4; ++b) {
        early.addBingo();
    }
    early.finishGame();
    EXPECT_FALSE(early.autoBotCallBack().counted);
    // 50 % of 20 is 10 bingos; the player's four leave 6, and the ignored report must not lower
    // that.
    EXPECT_EQ(early.bingosLeft(), 6);
}

TEST(RoundRules, BingoRewardsInOrderAndTheFourBingoBonusOnce)
{
    // Hotel 1 without server bounds: 2 chips, 60 + R mod 11 coins, 4 experience.
    BookingLog log;
    // The script repeats its last value, so each coin draw sees R = 3 and pays 60 + 3 = 63. The 20
    // available bingos keep the round from running out during the test.
    ScriptedSource random { { 3 } };
    RoundRules round(setupWith(4, 40, 50), scriptedOrder({}), log.seam(), random.source());
    round.start();
    // Drops the card cost booked on construction, so the log holds rewards only.
    log.entries.clear();
    const std::vector<Booking> oneBingo { { TallyKind::CHIP, 2 }, { TallyKind::COIN, 63 },
        { TallyKind::XP, 4 } };
    for (int b = 1; b <= 3; ++b) {
        EXPECT_FALSE(round.addBingo().bonus);
    }
    EXPECT_EQ(log.entries.size(), 9u);
    EXPECT_EQ(std::vector<Booking>(log.entries.begin(), log.entries.begin() + 3), oneBingo);
    log.entries.clear();
    EXPECT_TRUE(round.addBingo().bonus);
    std::vector<Booking> fourth = oneBingo;
    // The bonus comes after the normal reward of the fourth bingo, as four separate coin bookings
    // and not as one sum of 252.
    fourth.insert(fourth.end(), 4, { TallyKind::COIN, 63 });
    EXPECT_EQ(log.entries, fourth);
    // A bingo beyond the fourth (not possible from four cards) pays no second bonus.
    log.entries.clear();
    EXPECT_FALSE(round.addBingo().bonus);
    EXPECT_EQ(log.entries, oneBingo);
}

// Each event has its own tally kind and sign: items found in cells add, while power items and card
// changes subtract. With R = 3 the coin range gives 170 + 3 = 173, and the 86 coins of a cell are
// half of that, rounded down. An instant bingo found in a cell books nothing here and returns 0.
TEST(RoundRules, EventBookings)
{
    BookingLog log;
    ScriptedSource random { { 3 } };
    RoundRules::Setup setup = setupWith(1, 0, 0);
    setup.theme = 3; // built-in: experience base 5, coins 170 to 190, chips 4
    RoundRules round(setup, scriptedOrder({}), log.seam(), random.source());
    log.entries.clear();
    const struct {
        ItemType item;
        int amount;
        std::vector<Booking> booked;
    } items[] = {
        { ItemType::Key, 1, { { TallyKind::KEYS, 1 } } },
        { ItemType::Chest, 1, { { TallyKind::CHEST, 1 } } },
        { ItemType::Xp, 20, { { TallyKind::XP, 20 } } },
        { ItemType::Coins, 86, { { TallyKind::COIN, 86 } } },
        { ItemType::Chips, 4, { { TallyKind::CHIP, 4 } } },
        { ItemType::InstantBingo, 0, {} },
        { ItemType::None, 0, {} },
    };
    for (const auto& c : items) {
        log.entries.clear();
        EXPECT_EQ(round.bookCellItem(c.item), c.amount) << static_cast<int>(c.item);
        EXPECT_EQ(log.entries, c.booked) << static_cast<int>(c.item);
    }
    log.entries.clear();
    EXPECT_EQ(round.bookDaub(), 5);
    // A card change costs 8 chips, booked under a kind of its own and not as a negative chip
    // reward.
    round.bookCardChange();
    // Key and None are passed too, though neither is booked as a used power item: eight kinds go
    // in and six bookings come out.
    for (ItemType kind : { ItemType::Coins, ItemType::Chips, ItemType::SingleCell, ItemType::DoubleCell,
             ItemType::InstantBingo, ItemType::Chest, ItemType::Key, ItemType::None }) {
        round.bookPowerItemUsed(kind);
    }
    EXPECT_EQ(log.entries,
        (std::vector<Booking> { { TallyKind::XP, 5 }, { TallyKind::CHIP_CHANGED, -8 },
            { TallyKind::ITEM_COIN, -1 }, { TallyKind::ITEM_CHIP, -1 }, { TallyKind::ITEM_SINGLE, -1 },
            { TallyKind::ITEM_DOUBLE, -1 }, { TallyKind::ITEM_INSTANT, -1 },
            { TallyKind::ITEM_CHEST, -1 } }));
}

TEST(RoundRules, CallsFollowTheOrderOnlyWhileRunningAndTheExhaustedRoundEnds)
{
    ScriptedSource random { { 0 } };
    // No bingos available and one card: once every number is called, the player's bingo ends the
    // round (before, such a round could only be left, losing its rewards).
    RoundRules round(setupWith(1, 2, 10), scriptedOrder({ 12, 0, 76, 12, 40 }), {}, random.source());
    EXPECT_FALSE(round.callNumber().number); // not started
    round.start();
    std::vector<int> called;
    RoundRules::Call call;
    // The limit of 10 runs keeps the loop finite if the stop is never reported. A run may also end
    // without a number, so the result is checked before it is stored.
    for (int run = 0; run < 10 && !call.stopped; ++run) {
        call = round.callNumber();
        if (call.number) {
            called.push_back(*call.number);
        }
        EXPECT_FALSE(call.finishes);
    }
    EXPECT_TRUE(call.stopped);
    EXPECT_EQ(called, (std::vector<int> { 12, 40 })); // 0, 76 and a repeat are not called
    EXPECT_EQ(round.calledNumbers(), called);
    EXPECT_TRUE(round.isNumberCalled(40));
    EXPECT_FALSE(round.isNumberCalled(76));
    // The stop shows in one result only, so a caller can react to it without remembering that it
    // already did.
    EXPECT_FALSE(round.callNumber().stopped); // reported once
    const RoundRules::Bingo bingo = round.addBingo();
    EXPECT_EQ(bingo.bingosLeft, 0);
    // 10 % of 2 cards is 0.2, cut to 0, so the round cannot end by its last bingo. It ends here
    // because all calls are made and the player's only card has won.
    EXPECT_TRUE(bingo.finishes);

    // With the player's cards all won before the last call, the stop itself ends the round.
    RoundRules done(setupWith(1, 2, 10), scriptedOrder({ 5 }), {}, random.source());
    done.start();
    // The same two conditions in the other order: the card wins first, 5 is still to be called,
    // and the run that finds nothing left reports the end.
    EXPECT_FALSE(done.addBingo().finishes);
    EXPECT_FALSE(done.callNumber().finishes);
    EXPECT_TRUE(done.callNumber().finishes);

    // The random order calls all 75 numbers once each.
    MixedSource mixed { 9 };
    // All three sources advance the same state, so they share one stream, and the generator must
    // outlive the round.
    RoundRules full(
        setupWith(1, 0, 0), RoundRules::randomCallOrder(mixed.source(), mixed.source()), {}, mixed.source());
    full.start();
    int calls = 0;
    while (!full.callNumber().stopped) {
        ++calls;
    }
    EXPECT_EQ(calls, 75);
    // Together with the count of 75, finding each number called rules out repeats.
    for (int n = 1; n <= 75; ++n) {
        EXPECT_TRUE(full.isNumberCalled(n));
    }
}

// Takes the places of the player's bingos and gives the best, which is the lowest, with their
// count: 4, 2 and 7 give place 2 from 3 bingos. Without a bingo there is no summary, not one with
// place 0.
TEST(RoundRules, SummaryTakesTheBestPlace)
{
    EXPECT_FALSE(RoundRules::summarize({}).has_value());
    EXPECT_EQ(RoundRules::summarize({ 4, 2, 7 }), (RoundRules::Summary { 2, 3 }));
    EXPECT_EQ(RoundRules::summarize({ 1 }), (RoundRules::Summary { 1, 1 }));
}

// The start signal comes at 300 ms and the first call 3 s later, then one each 5 s, with a tick
// each 500 ms from the first call on. Due times are inclusive: at 8300 ms, (8300 − 3300) / 500 + 1
// = 11 ticks are due. Calls stop at 76, the 75 numbers plus the run that finds none, while ticks
// go on.
TEST(RoundSchedule, CallsAndTicksFromTheStartSignal)
{
    using std::chrono::milliseconds;
    const struct {
        long long ms;
        bool started;
        int calls;
        long long ticks;
    } cases[] = {
        { 0, false, 0, 0 },
        { 299, false, 0, 0 },
        { 300, true, 0, 0 },
        { 3299, true, 0, 0 },
        { 3300, true, 1, 1 },
        { 3799, true, 1, 1 },
        { 3800, true, 1, 2 },
        { 8300, true, 2, 11 },
        { 373300, true, 75, 741 }, // the 75th number, 370 s after the first
        { 378300, true, 76, 751 }, // the run that finds nothing left
        { 10'000'000, true, 76, 19994 },
    };
    for (const auto& c : cases) {
        const milliseconds t { c.ms };
        EXPECT_EQ(RoundSchedule::hasStarted(t), c.started) << c.ms;
        EXPECT_EQ(RoundSchedule::callsDueBy(t), c.calls) << c.ms;
        EXPECT_EQ(RoundSchedule::ticksDueBy(t), c.ticks) << c.ms;
    }
    EXPECT_EQ(RoundSchedule::callTime(74) - RoundSchedule::callTime(0), milliseconds(370000));
    // Calls and ticks are both indexed from 0, so callTime(74) is the 75th number.
    EXPECT_EQ(RoundSchedule::tickTime(0), RoundSchedule::callTime(0));
}

// The last digit alone picks the suffix: 111 ends in 1 and gets the same one as 1.
TEST(StatusPanelRules, PlaceSuffixes)
{
    const struct {
        int place;
        const char* suffix;
    } cases[] = { { 1, "st" }, { 2, "nd" }, { 3, "rd" }, { 4, "th" }, { 10, "th" }, { 11, "st" },
        { 12, "nd" }, { 13, "rd" }, { 14, "th" }, { 21, "st" }, { 22, "nd" }, { 23, "rd" }, { 101, "st" },
        { 111, "st" }, { 112, "nd" } };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusPanelRules::placeSuffix(c.place), c.suffix) << c.place;
    }
}

// The cue holds the text, then whether it pulses, blinks and turns white. Blinking needs both the
// half mark and a count above 0; at 0 the label rests in white, and a negative count only pulses.
TEST(StatusPanelRules, BingosLeftCuesAndMarkedNumbers)
{
    using Cue = StatusPanelRules::BingosLeftCue;
    const struct {
        int left;
        bool half;
        Cue cue;
    } cases[] = {
        { 5, false, { "5", true, false, false } },
        { 5, true, { "5", true, true, false } },
        { 0, true, { "0", false, false, true } },
        { -1, true, { "-1", true, false, false } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusPanelRules::bingosLeftCue(c.left, c.half), c.cue) << c.left << " " << c.half;
    }
    // Valid numbers run from 1 to 75, with both ends included.
    EXPECT_FALSE(StatusPanelRules::marksNumber(0));
    EXPECT_TRUE(StatusPanelRules::marksNumber(1));
    EXPECT_TRUE(StatusPanelRules::marksNumber(75));
    EXPECT_FALSE(StatusPanelRules::marksNumber(76));
}

} // namespace
