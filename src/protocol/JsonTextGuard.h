#pragma once

#include <cstddef>
#include <string_view>

// One quick pass over a reply before RapidJSON (1.1.0) parses it, refusing what that version cannot
// parse safely or checks only slowly. Every limit is one RFC 8259 lets a parser set, and no reply
// of the server comes anywhere near them:
// - a raw zero byte: no JSON text holds one, and RapidJSON takes it for the end of the text, so
//   "{} <zero byte> garbage" would pass as a document;
// - any other raw control character but tab, line feed and carriage return: none may stand in a
//   JSON text, and RapidJSON's SSE2 string scan lets 0x1A to 0x1F pass inside strings;
// - numbers: RapidJSON adds a number's exponent and its count of fraction digits in a plain int
//   (CVE-2024-38517, CVE-2024-39684), so "0.0000000001e-2147483639" overflows it, and so does a
//   fraction of about a billion digits;
// - nesting: RapidJSON's parser recurses once per level, so "[[[[..." could exhaust the stack;
// - UTF-8: the text must be well-formed UTF-8. Checked here because RapidJSON's own check is slow
//   and reads past the end of the text when a character is cut off by it.
class JsonTextGuard {
public:
    // Longest run of number characters (digits, sign, point, exponent) accepted outside strings.
    static constexpr size_t kMaxNumberLength = 1024;
    // Most significant digits of an exponent: |exponent| stays below 10^9, far from the int limit
    // even after the fraction digits are added.
    static constexpr size_t kMaxExponentDigits = 9;
    // Deepest nesting of arrays and objects.
    static constexpr size_t kMaxDepth = 512;

    // True when the text keeps to all of the limits above.
    static bool accepts(std::string_view text);
};
