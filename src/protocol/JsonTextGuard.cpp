#include "protocol/JsonTextGuard.h"

#include "protocol/JsonTextChars.h"
#include "protocol/JsonTextScreen.h"

// Two stages. JsonTextScreen's quick pass over the whole text refuses control characters and bad
// UTF-8 outright (both are wrong anywhere in a JSON text) and clears at once a text that cannot hold
// a deep nesting or a long number anywhere, which is every ordinary reply. Only a text the screen
// cannot clear is walked token by token, strings skipped, by the exact scan.

using JsonTextChars::isDigit;
using JsonTextChars::isNumberChar;

namespace {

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
    const JsonTextScreen screen(text);
    if (screen.refused())
        return false;
    return screen.cleared() || exactScan(text);
}
