#include "protocol/JsonTextGuard.h"

#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberChar(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Returns the index just past the closing quote of the string whose opening quote is at start - 1,
// or text.size() when the string does not end (RapidJSON then rejects the text anyway).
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

// Significant digits of the exponent of a number ("1e-007" has one); 0 without an exponent.
size_t exponentDigits(std::string_view number)
{
    size_t i = number.find_first_of("eE");
    if (i == std::string_view::npos)
        return 0;
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    while (i < number.size() && number[i] == '0')
        ++i;
    size_t digits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        ++digits;
    return digits;
}

bool numberAccepted(std::string_view number)
{
    return number.size() <= JsonTextGuard::kMaxNumberLength
        && exponentDigits(number) <= JsonTextGuard::kMaxExponentDigits;
}

} // namespace

bool JsonTextGuard::accepts(std::string_view text)
{
    if (text.empty())
        return true;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr)
        return false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            i = skipString(text, i + 1);
        } else if (isNumberChar(text[i])) {
            size_t end = i + 1;
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            if (!numberAccepted(text.substr(i, end - i)))
                return false;
            i = end;
        } else {
            ++i;
        }
    }
    return true;
}
