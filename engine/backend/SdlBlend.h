#pragma once

#include <cstdint>

// The blends of SDL's software blits on 32-bit ARGB pixels, to the bit, for code that draws pixels
// itself beside SDL and must match what SDL would have drawn.
namespace engine::sdlblend {

constexpr std::uint32_t alphaOf(std::uint32_t p)
{
    return p >> 24;
}

// SDL's plain per-pixel-alpha blit: each channel is (s * a >> 8) + (d * (255 - a) >> 8), the alpha
// channel taking 255 for s. Red and blue, then alpha and green, are worked two at a time: each product
// stays within its 16 bits, so the pairs do not disturb each other.
inline std::uint32_t plain(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = alphaOf(s);
    const std::uint32_t na = 255 - a;
    s |= 0xFF000000u;
    const std::uint32_t rb
        = ((((s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) + ((((d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
    const std::uint32_t ag = (((((s >> 8) & 0xFF00FFu) * a) >> 8) & 0xFF00FFu)
        + (((((d >> 8) & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
    return rb | (ag << 8);
}

// x / 255 for x up to 255 * 255, without dividing.
constexpr std::uint32_t div255(std::uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// SDL's general blit (scaled or faded copies): alpha first takes the copy's opacity, colours are then
// multiplied by alpha and divided by 255, and the target's share is added.
inline std::uint32_t general(std::uint32_t s, std::uint32_t d, std::uint32_t opacity)
{
    const std::uint32_t a = div255(alphaOf(s) * opacity);
    const std::uint32_t na = 255 - a;
    std::uint32_t out = (a + div255(na * alphaOf(d))) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF;
        const std::uint32_t dc = (d >> shift) & 0xFF;
        out |= (div255(sc * a) + div255(na * dc)) << shift;
    }
    return out;
}

/// Blends a run of see-through pixels (alpha strictly between 0 and 255) as plain() blends each.
void plainRun(std::uint32_t* to, const std::uint32_t* from, int count);
/// Blends `colour` over a run of pixels as general() blends it, which is also how SDL's software
/// renderer blends a filled rectangle.
void fillRun(std::uint32_t* to, int count, std::uint32_t colour);
/// Blends a run of pixels of any alpha as general() blends each.
void generalRun(std::uint32_t* to, const std::uint32_t* from, int count, std::uint32_t opacity);

// SDL's blit of a colour-modulated copy: each colour channel is first multiplied by the tint's and
// divided by 255, then the pixel is blended as general() blends it.
inline std::uint32_t tinted(std::uint32_t s, std::uint32_t d, std::uint32_t opacity, std::uint32_t tint)
{
    std::uint32_t modulated = s & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        modulated |= div255(((s >> shift) & 0xFF) * ((tint >> shift) & 0xFF)) << shift;
    }
    return general(modulated, d, opacity);
}

/// Blends a run of pixels of any alpha as tinted() blends each.
void tintedRun(
    std::uint32_t* to, const std::uint32_t* from, int count, std::uint32_t opacity, std::uint32_t tint);

} // namespace engine::sdlblend
