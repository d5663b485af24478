#pragma once

#include <cstddef>
#include <string_view>

// One quick pass over a whole text, sixteen bytes a step, for JsonTextGuard. It finds what is wrong
// anywhere in a JSON text, whether inside a string or not (a control character, malformed UTF-8),
// and tells whether the text can hold a nesting or a number beyond the guard's limits at all, which
// an ordinary reply cannot: only such a text needs the guard's token-by-token walk.
class JsonTextScreen {
public:
    explicit JsonTextScreen(std::string_view text);

    // A byte below 0x20 other than tab, line feed and carriage return, or UTF-8 that is not
    // well-formed (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
    bool refused() const { return refused_; }

    // The text keeps to the guard's nesting and number limits wherever its strings are: no more
    // opening brackets than the depth limit, no run of number characters longer than the number
    // limit, and no exponent with more significant digits than the exponent limit.
    bool cleared() const { return cleared_; }

private:
    void examine(size_t from, size_t to);
    void examineByte(size_t i);
    void screenBlocks(size_t& i);

    std::string_view text_;
    size_t opens_ = 0;
    size_t utf8End_ = 0; // bytes before it belong to characters already found well-formed
    bool longExponent_ = false;
    bool refused_ = false;
    bool cleared_ = false;
};
