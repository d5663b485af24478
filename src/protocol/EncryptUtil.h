#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The request cipher and its encodings: every request payload is the Base64 text of its fields,
/// enciphered with AES-128-CBC (zero padding) and written as upper-case hexadecimal. The game's
/// in-memory counters use the same cipher. Only static functions; no state survives a call, so the
/// same text always gives the same payload. Safe to call from any thread.
class EncryptUtil {
public:
    /// Length in bytes of the cipher key and of the initial chain block.
    static constexpr std::size_t kKeyLength = 16;

    /// Enciphers `text` with the build's key and initial chain block; returns upper-case hexadecimal,
    /// 32 digits per started 16 bytes ("" for "").
    static std::string Encrypt(const std::string& text);

    /// Enciphers with an explicit key and initial chain block of 16 bytes each (the server's own
    /// settings, tests); returns "" when either has another length.
    static std::string Encrypt(const std::string& text, std::string_view key, std::string_view iv);

    /// Reverses Encrypt with the build's key: the deciphered text up to its first zero byte. Bad
    /// digits ("0"-"9" and "A"-"F" only) are read as told at Hex2Char; the text is zero-extended to a
    /// multiple of 32 digits.
    static std::string Decrypt(const std::string& hex);

    /// Decrypt with an explicit key and initial chain block; returns "" when either is not 16 bytes.
    static std::string Decrypt(const std::string& hex, std::string_view key, std::string_view iv);

    /// Base64 (RFC 4648, padded) of all bytes of `text`.
    static std::string base64_encode(const std::string& text);

    /// Decodes Base64, skipping foreign characters; keeps at most the first 1000 decoded bytes and
    /// returns them up to the first zero byte.
    static std::string base64_decode(const std::string& text);

    /// Percent-encodes a form field: letters, digits and !'()*-._~ stay, a space becomes "+", every
    /// other byte "%" and two lower-case hexadecimal digits.
    static std::string urlencode(const std::string& text);

    /// Writes the two upper-case hexadecimal digits of `byte` and a terminating zero (3 chars) to `out`.
    static void Char2Hex(unsigned char byte, char* out);

    /// Reads the digit pair at `digits` into `byte`: a first character that is not "0"-"9"/"A"-"F"
    /// gives 0; a bad second one gives the first digit's value alone.
    static void Hex2Char(const char* digits, unsigned char& byte);

    /// Appends two upper-case digits per byte of `bytes[0..count)` to the zero-terminated `out`,
    /// which must have room for 2 * count more characters and the zero.
    static void CharStr2HexStr(const unsigned char* bytes, char* out, int count);

    /// Converts `count` digit pairs at `digits` into `count` bytes at `out`.
    static void HexStr2CharStr(const char* digits, unsigned char* out, int count);
};

/// The two lower-case hexadecimal digits of `byte`, high digit first.
void hexchar(unsigned char byte, unsigned char& high, unsigned char& low);
