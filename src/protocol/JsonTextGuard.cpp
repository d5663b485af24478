#include "protocol/JsonTextGuard.h"

#include <cstring>

namespace {

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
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

} // namespace

bool JsonTextGuard::accepts(std::string_view text)
{
    if (text.empty())
        return true;
    if (std::memchr(text.data(), '\0', text.size()) != nullptr)
        return false;
    size_t run = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            run = 0;
            i = skipString(text, i + 1);
            continue;
        }
        run = isNumberChar(c) ? run + 1 : 0;
        if (run > kMaxNumberLength)
            return false;
        ++i;
    }
    return true;
}
