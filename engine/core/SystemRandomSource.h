#pragma once

#include "engine/core/RandomSource.h"

#include <random>

namespace engine {

/// The real random source: a Mersenne Twister seeded once from the system's entropy, so no two runs
/// repeat.
class SystemRandomSource : public RandomSource {
public:
    SystemRandomSource();

    std::uint32_t next() override { return static_cast<std::uint32_t>(generator_()); }

private:
    std::mt19937 generator_;
};

} // namespace engine
