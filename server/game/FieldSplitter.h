#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Splits a request's "::"-joined field text and reads its integers strictly.
class FieldSplitter {
public:
    /// The fields of text when it holds exactly count of them, otherwise nothing.
    static std::optional<std::vector<std::string>> split(std::string_view text, std::size_t count);
    /// A decimal integer with an optional leading minus and no other character, inside 32 bits.
    static std::optional<std::int32_t> parseInt(std::string_view text);
    /// The same for a 64-bit integer (store purchase times).
    static std::optional<std::int64_t> parseInt64(std::string_view text);
};
