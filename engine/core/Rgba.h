#pragma once

#include "engine/core/Rgb.h"

#include <cstdint>

namespace engine {

/// An RGBA colour, one byte per channel (alpha 255 = opaque).
struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : r(r)
        , g(g)
        , b(b)
        , a(a)
    {
    }
    constexpr Rgba(Rgb c, std::uint8_t a)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(a)
    {
    }

    constexpr bool operator==(const Rgba& o) const = default;

    /// The four channels in one number (0xRRGGBBAA), for keys.
    constexpr std::uint32_t packed() const
    {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
    }
};

} // namespace engine
