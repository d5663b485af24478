/*
 * Moves numbers one by one from the uncalled list to the called list, so each stays in exactly one
 * of them.
 */
#include "deal/NumberCaller.h"

#include "deal/CardGrid.h"
#include "deal/ChanceRolls.h"
#include "deal/Shuffle.h"

#include <algorithm>

NumberCaller::NumberCaller()
{
    uncalled_.reserve(kHighestNumber);
    called_.reserve(kHighestNumber); // a call in the middle of a round allocates nothing
    for (int n = 1; n <= kHighestNumber; ++n) {
        uncalled_.push_back(n);
    }
}

std::optional<int> NumberCaller::callNext(const UniformRandom32& random, const EntropySource& entropy)
{
    if (uncalled_.empty()) {
        return std::nullopt;
    }
    // The roll is read before the shuffle seeds; when both sources share one seeded stream, this
    // order decides the result. A roll of 3 means 5 shuffles.
    shuffleFresh(uncalled_, entropy, rollModulo(10, random) + 2);
    const int number = uncalled_.back();
    uncalled_.pop_back();
    called_.push_back(number);
    return number;
}

bool NumberCaller::isNumberCalled(int number) const
{
    return std::find(called_.begin(), called_.end(), number) != called_.end();
}
