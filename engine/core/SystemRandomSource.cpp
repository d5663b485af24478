/*
 * Seeds the Mersenne Twister from the system's random device while the source is being
 * constructed.
 */
#include "engine/core/SystemRandomSource.h"

#include <array>

namespace engine {

namespace {

std::mt19937 seededGenerator()
{
    std::random_device device;
    std::array<std::uint32_t, 8> words {};
    for (std::uint32_t& word : words) {
        word = device();
    }
    // Spreads the eight words, 256 bits in all, over the generator's much larger state.
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937(seed);
}

} // namespace

SystemRandomSource::SystemRandomSource()
    : generator_(seededGenerator())
{
}

} // namespace engine
