/*
 * Cuts text at each "::" and reads decimal integers strictly, returning nothing rather than a
 * partial result.
 */
#include "server/game/FieldSplitter.h"

#include <charconv>

std::optional<std::vector<std::string>> FieldSplitter::split(std::string_view text, std::size_t count)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find("::", start);
        if (at == std::string_view::npos) {
            // The rest is a field even when empty: "a::" gives "a" and "", and empty text gives
            // one empty field.
            fields.emplace_back(text.substr(start));
            break;
        }
        fields.emplace_back(text.substr(start, at - start));
        // Stops at count + 1 fields, so text full of separators cannot grow the list further.
        if (fields.size() > count) {
            return std::nullopt;
        }
        start = at + 2;
    }
    if (fields.size() != count) {
        return std::nullopt;
    }
    return fields;
}

namespace {

// Plain decimal: an optional minus, digits, nothing else, inside the type.
template <typename Int> std::optional<Int> parseDecimal(std::string_view text, std::size_t maxLength)
{
    if (text.empty() || text.size() > maxLength || text.front() == '+') {
        return std::nullopt;
    }
    Int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first foreign character, so "12x" yields 12 without an error; the
    // end check refuses it.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> FieldSplitter::parseInt(std::string_view text)
{
    // "-2147483648" has 11 characters; longer zero-padded numbers are refused.
    return parseDecimal<std::int32_t>(text, 11);
}

std::optional<std::int64_t> FieldSplitter::parseInt64(std::string_view text)
{
    return parseDecimal<std::int64_t>(text, 20);
}
