#pragma once

#include <cstdint>

/// Uniform 32-bit random numbers (Support IDs, granted inbox items); tests replace it. Called from
/// several request threads at once on PostgreSQL.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// One uniformly distributed 32-bit value.
    virtual std::uint32_t next() = 0;
};
