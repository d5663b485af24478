/*
 * Holds a colour as three bytes, white by default and compared channel by channel.
 */
#pragma once

#include <cstdint>

namespace engine {

/// An RGB colour, one byte per channel.
struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Rgb() = default;
    constexpr Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : r(r)
        , g(g)
        , b(b)
    {
    }

    constexpr bool operator==(const Rgb& o) const = default;

    // Only declared here, because Rgb is still incomplete; the definitions follow the class.
    static const Rgb WHITE;
    static const Rgb BLACK;
};

inline constexpr Rgb Rgb::WHITE { 255, 255, 255 };
inline constexpr Rgb Rgb::BLACK { 0, 0, 0 };

} // namespace engine
