#pragma once

#include <cstddef>
#include <string_view>

// A quick pass over a reply before RapidJSON sees it. RapidJSON 1.1.0 keeps the fraction and
// exponent of a number in int counters that overflow on numbers of about a billion digits or more
// (CVE-2024-38517, CVE-2024-39684), and it takes a zero byte for the end of the text, so
// "{} <zero byte> garbage" would pass as a document. No JSON text holds a raw zero byte and no
// number the server writes comes anywhere near the length limit, so refusing both only refuses
// texts that cannot be a sound reply.
class JsonTextGuard {
public:
    // Longest run of number characters (digits, sign, point, exponent) accepted outside strings.
    static constexpr size_t kMaxNumberLength = 1024;

    // True when the text holds no zero byte and no number longer than kMaxNumberLength.
    static bool accepts(std::string_view text);
};
