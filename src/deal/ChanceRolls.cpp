/*
 * Turns raw 32-bit draws into percent rolls, plain remainders and unbiased integers; the helpers
 * keep no state of their own.
 */
#include "deal/ChanceRolls.h"

#include <cstdint>

bool rollChance(int percent, const UniformRandom32& random)
{
    return static_cast<int>(random() % 100u) < percent;
}

int rollModulo(int n, const UniformRandom32& random)
{
    if (n < 1) {
        return 0;
    }
    return static_cast<int>(random() % static_cast<std::uint32_t>(n));
}

int drawUniform(int n, const UniformRandom32& random)
{
    if (n <= 1) {
        return 0;
    }
    constexpr std::uint64_t kRange = std::uint64_t { 1 } << 32;
    const auto size = static_cast<std::uint64_t>(n);
    // For n = 10 the limit is 4294967290, so the six highest draws are rejected and each remainder
    // is equally likely.
    const std::uint64_t limit = kRange - kRange % size;
    std::uint64_t value = 0;
    do {
        value = random();
    } while (value >= limit);
    return static_cast<int>(value % size);
}
