#include "engine/backend/SdlBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdlblend {

#if defined(__SSE2__)
namespace {

// The alpha of each of two pixels (widened to 16 bits a channel) in all four of its lanes.
__m128i spreadAlpha(__m128i pixels)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// div255 in each 16-bit lane.
__m128i div255Lanes(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Blends from[] over to[] four pixels at a time while four are left, each pair widened to 16 bits a
// channel and blended by blendTwo(source, target); returns how many pixels it did.
template <typename BlendTwo>
int blendFours(std::uint32_t* to, const std::uint32_t* from, int count, BlendTwo blendTwo)
{
    const __m128i zero = _mm_setzero_si128();
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_packus_epi16(low, high));
    }
    return k;
}

} // namespace
#endif

void plainRun(std::uint32_t* to, const std::uint32_t* from, int count)
{
    int k = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits as SDL's own vector blit does.
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    auto blendTwo = [&](__m128i s, __m128i d) {
        __m128i a = spreadAlpha(s);
        __m128i na = _mm_xor_si128(a, full);
        __m128i sa = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a), 8);
        __m128i da = _mm_srli_epi16(_mm_mullo_epi16(d, na), 8);
        return _mm_add_epi16(sa, da);
    };
    k = blendFours(to, from, count, blendTwo);
#endif
    for (; k < count; ++k) {
        to[k] = plain(from[k], to[k]);
    }
}

void generalRun(std::uint32_t* to, const std::uint32_t* from, int count, std::uint32_t opacity)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i fade = _mm_set1_epi16(static_cast<short>(opacity));
    auto blendTwo = [&](__m128i s, __m128i d) {
        const __m128i a = div255Lanes(_mm_mullo_epi16(spreadAlpha(s), fade));
        const __m128i na = _mm_xor_si128(a, full);
        const __m128i sa = div255Lanes(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a));
        const __m128i da = div255Lanes(_mm_mullo_epi16(d, na));
        return _mm_add_epi16(sa, da);
    };
    k = blendFours(to, from, count, blendTwo);
#endif
    for (; k < count; ++k) {
        to[k] = general(from[k], to[k], opacity);
    }
}

void tintedRun(
    std::uint32_t* to, const std::uint32_t* from, int count, std::uint32_t opacity, std::uint32_t tint)
{
    for (int k = 0; k < count; ++k) {
        to[k] = tinted(from[k], to[k], opacity, tint);
    }
}

// The colour's share of each channel is the same for every pixel: worked out once, only the target's
// share is blended per pixel.
void fillRun(std::uint32_t* to, int count, std::uint32_t colour)
{
    const std::uint32_t a = alphaOf(colour);
    const std::uint32_t na = 255 - a;
    std::uint32_t share = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        share |= div255(((colour >> shift) & 0xFF) * a) << shift;
    }
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(na));
    const __m128i add = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(share)), zero);
    auto blendTwo = [&](__m128i d) {
        return _mm_add_epi16(add, div255Lanes(_mm_mullo_epi16(d, keep)));
    };
    for (; k + 4 <= count; k += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(d, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_packus_epi16(low, high));
    }
#endif
    for (; k < count; ++k) {
        const std::uint32_t d = to[k];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            out |= (((share >> shift) & 0xFF) + div255(((d >> shift) & 0xFF) * na)) << shift;
        }
        to[k] = out;
    }
}

} // namespace engine::sdlblend
