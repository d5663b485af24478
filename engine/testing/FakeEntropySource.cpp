/*
 * Hands out queued values first, then a counter that wraps to 0 after 0xFFFFFFFF.
 */
#include "engine/testing/FakeEntropySource.h"

namespace engine {

std::uint32_t FakeEntropySource::read32()
{
    ++readCount_;
    if (!queued_.empty()) {
        const std::uint32_t value = queued_.front();
        queued_.pop_front();
        return value;
    }
    return nextValue_++;
}

} // namespace engine
