/*
 * Rebuilds the chance-driven parts of a round from its streams. Each method opens its own stream,
 * so with a seed the results do not depend on which method runs first.
 */
#include "deal/RoundDeal.h"

#include "deal/CardDealer.h"
#include "deal/NumberCaller.h"

std::vector<int> RoundDeal::callOrder(const RoundStreams& streams)
{
    NumberCaller caller;
    const RoundStreams::Draws draws = streams.draws(RoundStreams::Kind::Calls);
    // The loop needs no body: callNext records each number itself, and its 76th call returns
    // empty.
    while (caller.callNext(draws.random, draws.entropy)) {
    }
    return caller.calledNumbers();
}

int RoundDeal::countdown(const RoundStreams& streams)
{
    // A draw of 123 leaves 3, giving 10 seconds.
    return static_cast<int>(streams.draws(RoundStreams::Kind::Countdown).random() % 10) + 7;
}

CardCells RoundDeal::card(const RoundStreams& streams, int slot, int build)
{
    const RoundStreams::Draws draws
        = streams.draws(RoundStreams::Kind::CardBuild, RoundStreams::cardBuild(slot, build));
    return CardDealer::dealCard(draws.random, draws.entropy);
}

AutoPlayer RoundDeal::opponent(const RoundStreams& streams, int index)
{
    const RoundStreams::Draws draws = streams.draws(RoundStreams::Kind::Opponent, std::uint64_t(index));
    return AutoPlayer::create(draws.random, draws.entropy);
}
