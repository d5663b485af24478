#pragma once

#include "engine/core/RandomSource.h"

#include <deque>
#include <initializer_list>
#include <random>

namespace engine {

/// A reproducible random source for tests: numbers queued with push() come first, in order; after
/// them a Mersenne Twister with the given seed takes over.
class FakeRandomSource : public RandomSource {
public:
    /// Starts with this seed and nothing queued.
    explicit FakeRandomSource(std::uint32_t seed = 1)
        : generator_(seed)
    {
    }

    std::uint32_t next() override;

    /// Queues exact numbers to be returned next (to force a roll's outcome).
    void push(std::initializer_list<std::uint32_t> values) { queued_.insert(queued_.end(), values); }

    /// Restarts the generator with a new seed (queued numbers stay).
    void seed(std::uint32_t seed) { generator_.seed(seed); }

private:
    std::deque<std::uint32_t> queued_;
    std::mt19937 generator_;
};

} // namespace engine
