#pragma once

#include "engine/core/EntropySource.h"

#include <deque>
#include <initializer_list>

namespace engine {

/// Entropy for tests: queued values in order, then a simple counter from a fixed start, so every
/// seed a test sees is known.
class FakeEntropySource : public EntropySource {
public:
    /// Values after the queue runs out start here and count up by one.
    explicit FakeEntropySource(std::uint32_t firstValue = 1)
        : nextValue_(firstValue)
    {
    }

    std::uint32_t read32() override;

    /// Queues exact values to be read next.
    void push(std::initializer_list<std::uint32_t> values) { queued_.insert(queued_.end(), values); }

    /// How many values were read so far.
    int readCount() const { return readCount_; }

private:
    std::deque<std::uint32_t> queued_;
    std::uint32_t nextValue_;
    int readCount_ = 0;
};

} // namespace engine
