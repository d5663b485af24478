#include "protocol/JsonTextGuard.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// Two stages. A quick screen over the whole text ignores where strings are: it refuses zero bytes
// and bad UTF-8 outright (both are wrong anywhere in a JSON text) and accepts at once when the
// text cannot hold a deep nesting or a long number anywhere, which is every ordinary reply. Only a
// text the screen cannot clear is walked token by token, strings skipped, by the exact scan.

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool inRange(std::string_view text, size_t i, uint8_t low, uint8_t high)
{
    return i < text.size() && static_cast<uint8_t>(text[i]) >= low && static_cast<uint8_t>(text[i]) <= high;
}

// Length of the well-formed UTF-8 character starting at i (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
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

bool isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        // ASCII, nearly all of a reply, goes 32 bytes a step.
        if (i + 32 <= text.size()) {
            uint64_t words[4];
            std::memcpy(words, text.data() + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                continue;
            }
        }
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8Length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Whether a run of number characters keeps to the length and exponent limits.
bool numberAccepted(std::string_view number)
{
    if (number.size() > JsonTextGuard::kMaxNumberLength)
        return false;
    size_t i = 0;
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    if (i == number.size())
        return true;
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    while (i < number.size() && number[i] == '0')
        ++i; // leading zeros add nothing to the exponent
    size_t digits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        ++digits;
    return digits <= JsonTextGuard::kMaxExponentDigits;
}

// End of the run of characters matching `inRun` that contains position i.
template <typename Predicate> size_t runEnd(std::string_view text, size_t i, Predicate inRun)
{
    while (i < text.size() && inRun(text[i]))
        ++i;
    return i;
}

template <typename Predicate> size_t runStart(std::string_view text, size_t i, Predicate inRun)
{
    while (i > 0 && inRun(text[i - 1]))
        --i;
    return i;
}

// True when no run of characters matching `inRun` is longer than `limit` and also `offending`.
// Any run longer than `limit` covers one of the positions limit - 1, 2 * limit - 1, ..., so only
// those are probed.
template <typename Predicate, typename Offending>
bool noLongRun(std::string_view text, size_t limit, Predicate inRun, Offending offending)
{
    for (size_t i = limit - 1; i < text.size(); i += limit) {
        if (!inRun(text[i]))
            continue;
        const size_t start = runStart(text, i, inRun);
        const size_t end = runEnd(text, i, inRun);
        if (end - start > limit && offending(start, end))
            return false;
        i = std::max(i, end);
    }
    return true;
}

// Whether the digits [start, end) may be an exponent with too many significant digits: they
// follow "e" or "E" (and perhaps a sign). Long digit runs elsewhere (ids in texts) are harmless.
bool longExponent(std::string_view text, size_t start, size_t end)
{
    size_t before = start;
    if (before > 0 && (text[before - 1] == '+' || text[before - 1] == '-'))
        --before;
    if (before == 0 || (text[before - 1] != 'e' && text[before - 1] != 'E'))
        return false;
    while (start < end && text[start] == '0')
        ++start;
    return end - start > JsonTextGuard::kMaxExponentDigits;
}

// Whether the quick screen alone may accept the text (zero bytes and UTF-8 are checked apart).
bool clearedByScreen(std::string_view text)
{
    // Brackets are counted in 32-bit lanes, which the compiler vectorises well; the count of a text
    // of 4 GiB or more could wrap, so such a text always gets the exact scan.
    if (text.size() > UINT32_MAX)
        return false;
    uint32_t opens = 0;
    for (const char c : text)
        opens += (c == '[') | (c == '{');
    return opens <= JsonTextGuard::kMaxDepth
        && noLongRun(text, JsonTextGuard::kMaxExponentDigits, isDigit,
            [text](size_t start, size_t end) { return longExponent(text, start, end); })
        && noLongRun(
            text, JsonTextGuard::kMaxNumberLength, isNumberChar, [](size_t, size_t) { return true; });
}

// Index just past the string whose opening quote is at start - 1 (or the end of the text).
size_t skipString(std::string_view text, size_t start)
{
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// The token-by-token walk: numbers and nesting outside strings against the limits.
bool exactScan(std::string_view text)
{
    size_t depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = skipString(text, i + 1);
        } else if (isNumberChar(c)) {
            const size_t end = runEnd(text, i, isNumberChar);
            if (!numberAccepted(text.substr(i, end - i)))
                return false;
            i = end;
        } else {
            if ((c == '[' || c == '{') && ++depth > JsonTextGuard::kMaxDepth)
                return false;
            if ((c == ']' || c == '}') && depth > 0)
                --depth;
            ++i;
        }
    }
    return true;
}

} // namespace

bool JsonTextGuard::accepts(std::string_view text)
{
    if (text.empty())
        return true;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr || !isUtf8(text))
        return false;
    return clearedByScreen(text) || exactScan(text);
}
