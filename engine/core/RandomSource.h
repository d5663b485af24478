#pragma once

#include <cstdint>

namespace engine {

/// Uniform unsigned 32-bit random numbers for the game's single rolls (a roll takes one number modulo
/// its range).
class RandomSource {
public:
    virtual ~RandomSource() = default;

    /// The next uniform number in [0, 2^32).
    virtual std::uint32_t next() = 0;
};

} // namespace engine
