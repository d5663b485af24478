/*
 * Turns a request's field text into an exact number of strings and converts single fields to
 * integers. Each function keeps no state and answers nullopt for malformed input instead of
 * throwing.
 */
#include "server/FieldSplitter.h"

#include <charconv>

std::optional<std::vector<std::string>> FieldSplitter::split(std::string_view text, std::size_t count)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        // Empty fields are kept: "a::::b" gives "a", "" and "b", and an empty text gives one empty
        // field.
        std::size_t at = text.find("::", start);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            break;
        }
        fields.emplace_back(text.substr(start, at - start));
        // Stops at count + 1 fields, so a text full of separators cannot grow the vector further.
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

std::optional<std::int32_t> FieldSplitter::parseInt(std::string_view text)
{
    // Eleven characters fit "-2147483648", the longest value without padding.
    if (text.empty() || text.size() > 11 || text.front() == '+') {
        return std::nullopt;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring end at the last character refuses "12a", which from_chars alone reads as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> FieldSplitter::parseInt64(std::string_view text)
{
    if (text.empty() || text.size() > 20 || text.front() == '+') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
