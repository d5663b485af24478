// A round the server dealt: the screens draw from the round's seed exactly what the server replays
// from it (RoundDeal), and what the player does never changes another stream.

#include "RoundScreen.h"

#include "deal/CardChange.h"
#include "deal/RoundDeal.h"

#include <gtest/gtest.h>

namespace {

using namespace roundtest;

std::vector<int> numbersOf(const CardCells& cells)
{
    std::vector<int> numbers;
    for (const CellState& cell : cells) {
        numbers.push_back(cell.number);
    }
    return numbers;
}

std::vector<ItemType> itemsOf(const CardCells& cells)
{
    std::vector<ItemType> items;
    for (const CellState& cell : cells) {
        items.push_back(cell.item);
    }
    return items;
}

TEST(SeededRound, TheScreensDealWhatTheServerReplays)
{
    for (std::uint64_t seed : { 1ULL, 424242ULL, (1ULL << 53) - 1 }) {
        SCOPED_TRACE(seed);
        RoundHarness harness;
        harness.profile().roundSeed = seed;
        const RoundStreams streams = RoundStreams::seeded(seed);
        RoundSetup setup;
        setup.players = 12;
        setup.percent = 0; // nobody ends the round: every number is called
        GameScene* round = startRound(harness, setup);
        ASSERT_NE(round, nullptr);
        for (int slot = 0; slot < 4; ++slot) {
            const CardCells dealt = RoundDeal::card(streams, slot, 0);
            const CardCells shown = round->getCards()[std::size_t(slot)]->cellStates();
            EXPECT_EQ(numbersOf(shown), numbersOf(dealt)) << "card " << slot;
            EXPECT_EQ(itemsOf(shown), itemsOf(dealt)) << "card " << slot;
        }
        const std::vector<AutoPlayerElement>& opponents = round->getAutoPlayers()->opponents();
        ASSERT_EQ(opponents.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            const AutoPlayer replayed = RoundDeal::opponent(streams, i);
            ASSERT_EQ(opponents[std::size_t(i)].cardCount, replayed.cardCount);
            for (int c = 0; c < replayed.cardCount; ++c) {
                EXPECT_EQ(numbersOf(opponents[std::size_t(i)].autoCards[std::size_t(c)].cells()),
                    numbersOf(replayed.autoCards[std::size_t(c)].cells()));
            }
        }
        harness.driver.advance(3.3 + 75 * 5.0);
        EXPECT_EQ(round->rules()->calledNumbers(), RoundDeal::callOrder(streams));
    }
}

// A change deals the card's next build: the same numbers and, on a card with nothing marked, the
// same bonus items the server counts for that build.
TEST(SeededRound, AChangeDealsTheNextBuild)
{
    const RoundStreams streams = RoundStreams::seeded(31337);
    for (int build = 1; build < 4; ++build) {
        const RoundStreams::Draws draws
            = streams.draws(RoundStreams::Kind::CardBuild, RoundStreams::cardBuild(2, build));
        CardCells fresh {};
        fresh[kCentreCell].status = CellStatusType::Free;
        const CardCells changed = CardChange::change(fresh, [](int) { return false; }, draws.random, draws.entropy);
        const CardCells replayed = RoundDeal::card(streams, 2, build);
        EXPECT_EQ(numbersOf(changed), numbersOf(replayed));
        EXPECT_EQ(itemsOf(changed), itemsOf(replayed));
    }
}

// Streams are apart from each other: the same kind and number start the same sequence, another
// number or kind another one.
TEST(SeededRound, EachStreamIsItsOwn)
{
    const RoundStreams a = RoundStreams::seeded(5);
    const auto firstOf = [](const RoundStreams& s, RoundStreams::Kind kind, std::uint64_t index) {
        const UniformRandom32 random = s.draws(kind, index).random;
        return std::vector<std::uint32_t> { random(), random(), random() };
    };
    EXPECT_EQ(firstOf(a, RoundStreams::Kind::CardBuild, 3), firstOf(RoundStreams::seeded(5), RoundStreams::Kind::CardBuild, 3));
    EXPECT_NE(firstOf(a, RoundStreams::Kind::CardBuild, 3), firstOf(a, RoundStreams::Kind::CardBuild, 4));
    EXPECT_NE(firstOf(a, RoundStreams::Kind::CardBuild, 3), firstOf(a, RoundStreams::Kind::Opponent, 3));
    EXPECT_NE(firstOf(a, RoundStreams::Kind::Calls, 0), firstOf(RoundStreams::seeded(6), RoundStreams::Kind::Calls, 0));
}

} // namespace
