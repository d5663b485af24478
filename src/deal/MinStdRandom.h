#pragma once

#include "deal/RandomSource.h"

#include <cstdint>

/// The minimal standard generator of Park and Miller (x ← 48271 x mod 2147483647) that every shuffle
/// seeds afresh from the entropy source.
class MinStdRandom {
public:
    /// The generator's modulus; its outputs run from 1 to kModulus − 1.
    static constexpr std::uint32_t kModulus = 2147483647u;

    /// The generator's multiplier.
    static constexpr std::uint32_t kMultiplier = 48271u;

    /// Seeds with the value reduced modulo kModulus; a seed of 0 becomes 1.
    explicit MinStdRandom(std::uint32_t seed);

    /// A generator seeded with one fresh entropy value.
    static MinStdRandom fromEntropy(const EntropySource& entropy);

    /// The next output, 1 to kModulus − 1.
    std::uint32_t next();

    /// A uniform integer from 0 to n − 1 (n ≥ 1), free of modulo bias: outputs beyond the largest
    /// multiple of n are drawn again.
    int uniformBelow(int n);

private:
    std::uint32_t state_;
};
