#pragma once

#include "deal/RandomSource.h"

#include <optional>
#include <vector>

/// The numbers of a round: 1 to 75, called one at a time in random order.
class NumberCaller {
public:
    /// Starts with 1 to 75 uncalled, in ascending order.
    NumberCaller();

    /// Calls the next number: the uncalled numbers are shuffled (R mod 10) + 2 times, each time with a
    /// fresh generator, and the last is taken. Empty once all 75 have been called.
    std::optional<int> callNext(const UniformRandom32& random, const EntropySource& entropy);

    /// Whether a number has been called (a number outside 1 to 75 never is).
    bool isNumberCalled(int number) const;

    /// The numbers called so far, in call order.
    const std::vector<int>& calledNumbers() const { return called_; }

    /// The numbers not called yet.
    const std::vector<int>& uncalledNumbers() const { return uncalled_; }

private:
    std::vector<int> uncalled_;
    std::vector<int> called_;
};
