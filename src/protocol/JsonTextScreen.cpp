#include "protocol/JsonTextScreen.h"

#include "protocol/JsonTextChars.h"
#include "protocol/JsonTextGuard.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Sixteen bytes are classified at once (with SSE2, which every x86-64 processor has; elsewhere byte
// by byte), and only the unusual bytes are looked at one by one: control characters (line breaks
// among them), the bytes of non-ASCII characters, and an "e" or "E" before a number character
// (perhaps an exponent). A reply is nearly all plain ASCII, so nearly every block passes whole.

using JsonTextChars::isDigit;
using JsonTextChars::isNumberChar;

namespace {

bool inRange(std::string_view text, size_t i, uint8_t low, uint8_t high)
{
    return i < text.size() && static_cast<uint8_t>(text[i]) >= low && static_cast<uint8_t>(text[i]) <= high;
}

// Length of the well-formed UTF-8 character starting at i, or 0 when there is none.
size_t utf8Length(std::string_view text, size_t i)
{
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead >= 0xC2 && lead <= 0xDF)
        return inRange(text, i + 1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
        const uint8_t high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(text, i + 1, low, high) && inRange(text, i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(text, i + 1, low, high) && inRange(text, i + 2, 0x80, 0xBF)
                && inRange(text, i + 3, 0x80, 0xBF)
            ? 4
            : 0;
    }
    return 0;
}

// Whether what follows an "e" or "E" at i - 1 reads as an exponent with more significant digits
// than the limit. Letters before digits in texts (ids, names) count too: that only costs such a
// text the exact walk, which skips strings.
bool longExponentAt(std::string_view text, size_t i)
{
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i; // leading zeros add nothing to the exponent
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]) && digits <= JsonTextGuard::kMaxExponentDigits; ++i)
        ++digits;
    return digits > JsonTextGuard::kMaxExponentDigits;
}

// End and start of the run of number characters that contains position i.
size_t numberRunEnd(std::string_view text, size_t i)
{
    while (i < text.size() && isNumberChar(text[i]))
        ++i;
    return i;
}

size_t numberRunStart(std::string_view text, size_t i)
{
    while (i > 0 && isNumberChar(text[i - 1]))
        --i;
    return i;
}

// True when no run of number characters is longer than the number limit. Any longer run covers
// one of the positions limit - 1, 2 * limit - 1, ..., so only those are probed.
bool noLongNumberRun(std::string_view text)
{
    const size_t limit = JsonTextGuard::kMaxNumberLength;
    for (size_t i = limit - 1; i < text.size(); i += limit) {
        if (!isNumberChar(text[i]))
            continue;
        const size_t end = numberRunEnd(text, i);
        if (end - numberRunStart(text, i) > limit)
            return false;
        i = std::max(i, end);
    }
    return true;
}

#if defined(__SSE2__)
__m128i load(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i equal(__m128i block, char c)
{
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(c));
}

// Lanes of the bytes from `low` to `high` (unsigned) set to all ones.
__m128i between(__m128i block, uint8_t low, uint8_t high)
{
    const __m128i offset = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(low)));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(high - low))), offset);
}

// The block with the 0x20 bit set in every byte: "E" reads as "e" and "[" as "{".
__m128i folded(__m128i block)
{
    return _mm_or_si128(block, _mm_set1_epi8(0x20));
}

// One bit per byte of the block that needs a closer look; `next` is the same block one byte on.
unsigned unusualBytes(__m128i block, __m128i next)
{
    // Signed, bytes of non-ASCII characters are below 0x20 as well as control characters.
    const __m128i controlOrHigh = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
    // "e" or "E" before a sign, a digit, or ",", "." or "/".
    const __m128i exponent = _mm_and_si128(equal(folded(block), 'e'), between(next, '+', '9'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controlOrHigh, exponent)));
}

__m128i opensIn(__m128i block)
{
    return equal(folded(block), '{');
}

size_t sumOfLanes(__m128i lanes)
{
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
}
#endif

} // namespace

JsonTextScreen::JsonTextScreen(std::string_view text)
    : text_(text)
{
    size_t i = 0;
    screenBlocks(i);
    examine(i, text_.size());
    cleared_ = !refused_ && opens_ <= JsonTextGuard::kMaxDepth && !longExponent_ && noLongNumberRun(text_);
}

// Pairs of whole blocks while one more byte follows (the exponent test looks one byte ahead).
void JsonTextScreen::screenBlocks(size_t& i)
{
#if defined(__SSE2__)
    const char* p = text_.data();
    while (i + 33 <= text_.size()) {
        // Each lane counts the brackets of its byte position; it holds at most 255, so the lanes
        // are added up every 127 steps of two blocks.
        __m128i lanes = _mm_setzero_si128();
        // Two blocks a step, their unusual bytes in one mask.
        for (int step = 0; step < 127 && i + 33 <= text_.size(); ++step, i += 32) {
            const __m128i first = load(p + i);
            const __m128i second = load(p + i + 16);
            lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, opensIn(first)), opensIn(second));
            const uint32_t unusual
                = unusualBytes(first, load(p + i + 1)) | unusualBytes(second, load(p + i + 17)) << 16;
            for (uint32_t bits = unusual; bits != 0; bits &= bits - 1)
                examineByte(i + static_cast<size_t>(std::countr_zero(bits)));
        }
        opens_ += sumOfLanes(lanes);
    }
#else
    (void)i;
#endif
}

// Byte by byte, brackets counted too.
void JsonTextScreen::examine(size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        examineByte(i);
        opens_ += text_[i] == '[' || text_[i] == '{';
    }
}

void JsonTextScreen::examineByte(size_t i)
{
    const uint8_t c = static_cast<uint8_t>(text_[i]);
    if (c < 0x20) {
        refused_ = refused_ || (c != '\t' && c != '\n' && c != '\r');
    } else if (c >= 0x80) {
        // Continuation bytes of a character already checked are passed over.
        if (i >= utf8End_) {
            const size_t length = utf8Length(text_, i);
            refused_ = refused_ || length == 0;
            utf8End_ = i + std::max<size_t>(length, 1);
        }
    } else if (c == 'e' || c == 'E') {
        longExponent_ = longExponent_ || longExponentAt(text_, i + 1);
    }
}
