/*
 * Hands out queued numbers first; they leave the generator untouched, so its sequence is only
 * postponed.
 */
#include "engine/testing/FakeRandomSource.h"

namespace engine {

std::uint32_t FakeRandomSource::next()
{
    if (!queued_.empty()) {
        const std::uint32_t value = queued_.front();
        queued_.pop_front();
        return value;
    }
    return static_cast<std::uint32_t>(generator_());
}

} // namespace engine
