#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// Standard Base64 (RFC 4648, with "=" padding) for request payloads. Keeps no state.
class Base64Encoder {
public:
    /// The 64-character alphabet; "=" pads.
    static constexpr char MimeBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    /// Value of each byte in the alphabet (0 to 63), -1 for every other byte, "=" included.
    static const std::array<std::int32_t, 256> DecodeMimeBase64;

    /// Encodes `length` bytes into a zero-terminated text allocated with new[], which the caller
    /// frees with delete[]; returns the size allocated (encoded length + 1). A negative length counts
    /// as 0. Returns 0 and sets `out` to null only if the text would not fit in an int.
    static int base64_encode(const std::uint8_t* data, int length, char*& out);

    /// Like the form above, with the text owned by a unique_ptr.
    static int base64_encode(const std::uint8_t* data, int length, std::unique_ptr<char[]>& out);

    /// Decodes a zero-terminated text, skipping every byte outside the alphabet ("=", line breaks,
    /// spaces); writes at most `capacity` bytes and returns how many it wrote.
    static int base64_decode(const char* text, std::uint8_t* out, int capacity);

    /// Encodes all bytes of `data`.
    static std::string encodeToString(std::string_view data);

    /// Decodes all of `text` (a zero byte is skipped like any byte outside the alphabet), without a size
    /// limit.
    static std::string decodeToString(std::string_view text);
};
