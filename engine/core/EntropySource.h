#pragma once

#include <cstdint>

namespace engine {

/// The device's random source (the system's entropy device, "/dev/urandom"), used to seed the
/// shuffles' generators.
class EntropySource {
public:
    virtual ~EntropySource() = default;

    /// One 32-bit value read from the source.
    virtual std::uint32_t read32() = 0;
};

} // namespace engine
