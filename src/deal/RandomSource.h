#pragma once

#include <cstdint>
#include <functional>

// The game never draws chance itself: the Director's services are handed in as plain functions, so a
// test can replace them with a fixed sequence.

/// A uniformly distributed, non-reproducible unsigned 32-bit number per call (the engine's random service).
using UniformRandom32 = std::function<std::uint32_t()>;

/// A fresh value from the device's entropy source per call; seeds the shuffle generator.
using EntropySource = std::function<std::uint32_t()>;
