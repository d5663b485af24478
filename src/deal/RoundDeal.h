#pragma once

#include "deal/AutoPlayer.h"
#include "deal/CardGrid.h"
#include "deal/RoundStreams.h"

#include <vector>

/// What a seeded round deals, drawn from its streams exactly as the game draws it while playing:
/// the server replays a round's limits from these, and the game's screens deal from the same
/// streams in the same order.
class RoundDeal {
public:
    /// The whole call order, 75 numbers.
    static std::vector<int> callOrder(const RoundStreams& streams);

    /// The card selection's countdown before the round, 7 to 16 seconds.
    static int countdown(const RoundStreams& streams);

    /// A build of the card in `slot`: 0 as first dealt, k after its k-th change (a change takes the
    /// same numbers and bonus items; items land only on cells not marked then).
    static CardCells card(const RoundStreams& streams, int slot, int build);

    /// Opponent `index` as created: its cards and power-item budget.
    static AutoPlayer opponent(const RoundStreams& streams, int index);

    RoundDeal() = delete;
};
