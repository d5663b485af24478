#pragma once

#include "deal/RandomSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Test stand-ins for the engine's random and entropy services.

/// Plays back a script of values (repeating the last one once it runs out) and counts the draws.
struct ScriptedSource {
    std::vector<std::uint32_t> values;
    std::size_t draws = 0;

    std::uint32_t next()
    {
        const std::uint32_t value
            = values.empty() ? 0 : values[draws < values.size() ? draws : values.size() - 1];
        ++draws;
        return value;
    }

    std::function<std::uint32_t()> source()
    {
        return [this] {
            return next();
        };
    }
};

/// A deterministic, well-mixed stream (splitmix64) for property checks over many seeds.
struct MixedSource {
    std::uint64_t state;

    std::uint32_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }

    std::function<std::uint32_t()> source()
    {
        return [this] {
            return next();
        };
    }
};

/// A call order playing back a list of numbers, then reporting that none is left.
inline std::function<std::optional<int>()> scriptedOrder(std::vector<int> numbers)
{
    return [numbers = std::move(numbers), next = std::size_t { 0 }]() mutable -> std::optional<int> {
        if (next == numbers.size()) {
            return std::nullopt;
        }
        return numbers[next++];
    };
}
