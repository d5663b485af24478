#pragma once

#include "deal/MinStdRandom.h"
#include "deal/RandomSource.h"

#include <cstddef>
#include <utility>
#include <vector>

/// Forward Fisher–Yates: for each position p but the last, swaps it with the entry k places on,
/// k drawn uniformly from 0 to n − 1 − p.
template <typename T> void forwardShuffle(std::vector<T>& list, MinStdRandom& generator)
{
    const std::size_t n = list.size();
    for (std::size_t p = 0; p + 1 < n; ++p) {
        const auto k = static_cast<std::size_t>(generator.uniformBelow(static_cast<int>(n - p)));
        if (k != 0) {
            std::swap(list[p], list[p + k]);
        }
    }
}

/// Shuffles a list the given number of times, each time with a generator freshly seeded from entropy.
template <typename T> void shuffleFresh(std::vector<T>& list, const EntropySource& entropy, int times = 1)
{
    for (int t = 0; t < times; ++t) {
        MinStdRandom generator = MinStdRandom::fromEntropy(entropy);
        forwardShuffle(list, generator);
    }
}
