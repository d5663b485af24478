#pragma once

#include <cstddef>
#include <string_view>

// A quick pass over a reply before RapidJSON sees it. RapidJSON 1.1.0 adds a number's exponent and
// its count of fraction digits in a plain int: "0.0000000001e-2147483639" overflows it
// (CVE-2024-38517), and so does a fraction of about a billion digits (CVE-2024-39684). It also takes
// a zero byte for the end of the text, so "{} <zero byte> garbage" would pass as a document. No JSON
// text holds a raw zero byte, and no number the server writes comes anywhere near these limits, so
// refusing them refuses only texts that cannot be a sound reply.
class JsonTextGuard {
public:
    // Longest run of number characters (digits, sign, point, exponent) accepted outside strings.
    static constexpr size_t kMaxNumberLength = 1024;
    // Most significant digits of an exponent: |exponent| stays below 10^9, far from the int limit
    // even after the fraction digits are added.
    static constexpr size_t kMaxExponentDigits = 9;

    // True when the text holds no zero byte and no number beyond the two limits above.
    static bool accepts(std::string_view text);
};
