#pragma once

#include <cstddef>
#include <cstdint>

/// Uniform 32-bit random numbers (Support IDs, granted inbox items); tests replace it. Called from
/// several request threads at once on PostgreSQL.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// One uniformly distributed 32-bit value.
    virtual std::uint32_t next() = 0;
    /// count uniformly distributed bytes (session tokens); by default from next(), low byte first.
    virtual void fill(unsigned char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; i += 4) {
            const std::uint32_t word = next();
            for (std::size_t b = 0; b < 4 && i + b < count; ++b) {
                bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
            }
        }
    }
};
