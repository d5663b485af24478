/*
 * Holds a colour as three bytes that compare channel by channel; a default one equals WHITE.
 */
#pragma once

#include <cstdint>

namespace engine {

/// An RGB colour, one byte per channel.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : r(r)
        , g(g)
        , b(b)
    {
    }

    constexpr bool operator==(const Color3B& o) const = default;

    // Only declared here, because the type is still incomplete inside its own body.
    static const Color3B WHITE;
    static const Color3B BLACK;
};

inline constexpr Color3B Color3B::WHITE { 255, 255, 255 };
inline constexpr Color3B Color3B::BLACK { 0, 0, 0 };

} // namespace engine
