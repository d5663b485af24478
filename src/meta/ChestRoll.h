#pragma once

#include "deal/RandomSource.h"
#include "meta/ChestData.h"

#include <functional>
#include <vector>

/// What a row of treasure chests holds: per chest a 10 % chance of the hotel's next collection piece
/// (while the collection is short of 16 and no piece has come yet), otherwise 30 % experience, 24 %
/// Bingo Chips, 30 % coins and 16 % keys. The amounts come from the caller.
class ChestRoll {
public:
    /// The amount a chest of a kind gives.
    using Amount = std::function<int(RewardDataType kind)>;

    /// The result of opening every chest.
    struct Result {
        bool pieceWon = false;
        std::vector<ChestData> rewards;
    };

    /// Opens `chests` chests with `collected` pieces of the hotel's collection owned.
    static Result open(int chests, int collected, const UniformRandom32& random, const Amount& amount);

    ChestRoll() = delete;
};
