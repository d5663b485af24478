/*
 * Steps a multiplicative generator and derives bounded integers from its outputs.
 */
#include "deal/MinStdRandom.h"

MinStdRandom::MinStdRandom(std::uint32_t seed)
    : state_(seed % kModulus)
{
    // Zero multiplied stays zero, so the state must start at 1 or more.
    if (state_ == 0) {
        state_ = 1;
    }
}

MinStdRandom MinStdRandom::fromEntropy(const EntropySource& entropy)
{
    return MinStdRandom(entropy());
}

std::uint32_t MinStdRandom::next()
{
    state_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * kMultiplier) % kModulus);
    return state_;
}

int MinStdRandom::uniformBelow(int n)
{
    if (n <= 1) {
        return 0;
    }
    const auto range = static_cast<std::uint64_t>(kModulus - 1);
    const auto size = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = range - range % size;
    std::uint64_t value = 0;
    do {
        // Shifts the outputs down by one so that they start at 0 and fill `range` exactly.
        value = next() - 1u;
    } while (value >= limit);
    return static_cast<int>(value % size);
}
