/*
 * Turns text into enciphered hexadecimal and back, and supplies the Base64 and percent encodings
 * beside it. Encrypt pads with zero bytes, runs CBC in place and writes two digits per byte;
 * Decrypt undoes these steps in reverse and cuts the text at the first zero byte. Each call keys
 * its own CRijndael, so no chain state passes between calls. The hexadecimal helpers share one
 * writer and one reader, whose handling of bad digits is that of Hex2Char.
 */
#include "protocol/EncryptUtil.h"

#include "PellamorSettings.h"
#include "protocol/Base64Encoder.h"
#include "protocol/CRijndael.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Upper case serves the cipher text and is the only case digitValue reads back; lower case serves
// hexchar, and through it urlencode.
constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr int kBase64DecodeLimit = 1000;

std::size_t roundUp(std::size_t value, std::size_t multiple)
{
    // Gives 32 for 17 and 16, keeps 16 as it is, and leaves 0 at 0, which is why empty text yields
    // no block.
    return (value + multiple - 1) / multiple * multiple;
}

// Value of an upper-case hexadecimal digit, -1 for anything else (lower case included).
int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes exactly 2 * count characters and no terminating zero; callers that need one add it.
void writeHex(const unsigned char* bytes, std::size_t count, char* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = kUpperDigits[bytes[i] >> 4];
        out[2 * i + 1] = kUpperDigits[bytes[i] & 15];
    }
}

// A bad digit does not stop the run: Hex2Char settles each pair by itself and the next pair is
// still read.
void readHex(const char* digits, std::size_t count, unsigned char* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        EncryptUtil::Hex2Char(digits + 2 * i, out[i]);
    }
}

// The bytes as text, up to the first zero byte.
std::string upToZero(const std::uint8_t* bytes, std::size_t count)
{
    // An empty vector may give a null pointer, which memchr must not receive, so a zero count
    // skips the search.
    const void* zero = count == 0 ? nullptr : std::memchr(bytes, 0, count);
    const std::size_t length
        = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes) : count;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

bool keyCipher(CRijndael& cipher, std::string_view key, std::string_view iv)
{
    // MakeKey gets bare pointers and reads 16 bytes from each, so the lengths have to be checked
    // while the views still carry them.
    if (key.size() != EncryptUtil::kKeyLength || iv.size() != EncryptUtil::kKeyLength) {
        return false;
    }
    return cipher.MakeKey(reinterpret_cast<const std::uint8_t*>(key.data()),
        reinterpret_cast<const std::uint8_t*>(iv.data()), 16, 16);
}

} // namespace

std::string EncryptUtil::Encrypt(const std::string& text)
{
    return Encrypt(text, pellamor::settings::kCipherKey, pellamor::settings::kCipherIv);
}

std::string EncryptUtil::Encrypt(const std::string& text, std::string_view key, std::string_view iv)
{
    CRijndael cipher;
    if (!keyCipher(cipher, key, iv)) {
        return {};
    }
    // Zero padding up to whole blocks: no length byte and no extra block, so "" stays "".
    std::vector<std::uint8_t> bytes(roundUp(text.size(), 16), 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    cipher.ResetChain();
    // The buffer is a multiple of 16 bytes, so no tail stays unenciphered. Five characters become
    // 16 bytes and 32 digits; 17 characters become 32 bytes and 64 digits.
    cipher.Encrypt(bytes.data(), bytes.data(), bytes.size(), CRijndael::CBC);
    std::string hex(2 * bytes.size(), '\0');
    writeHex(bytes.data(), bytes.size(), hex.data());
    return hex;
}

std::string EncryptUtil::Decrypt(const std::string& hex)
{
    return Decrypt(hex, pellamor::settings::kCipherKey, pellamor::settings::kCipherIv);
}

std::string EncryptUtil::Decrypt(const std::string& hex, std::string_view key, std::string_view iv)
{
    CRijndael cipher;
    if (!keyCipher(cipher, key, iv)) {
        return {};
    }
    // Missing digits up to a whole block are zero characters, which read as bad digits.
    std::string digits(roundUp(hex.size(), 32), '\0');
    std::copy(hex.begin(), hex.end(), digits.begin());
    // Two digits per byte: 40 digits are extended to 64 and give 32 bytes, the last 12 of them
    // zero before deciphering.
    std::vector<std::uint8_t> bytes(digits.size() / 2);
    readHex(digits.data(), bytes.size(), bytes.data());
    cipher.ResetChain();
    cipher.Decrypt(bytes.data(), bytes.data(), bytes.size(), CRijndael::CBC);
    // This removes the zero padding, but a zero byte inside the original text ends the result
    // there as well.
    return upToZero(bytes.data(), bytes.size());
}

std::string EncryptUtil::base64_encode(const std::string& text)
{
    return Base64Encoder::encodeToString(text);
}

std::string EncryptUtil::base64_decode(const std::string& text)
{
    std::uint8_t bytes[kBase64DecodeLimit];
    // c_str() hands over a zero-terminated text, so input after an embedded zero is not decoded.
    // Only the `written` bytes of the uninitialised buffer are looked at afterwards.
    const int written = Base64Encoder::base64_decode(text.c_str(), bytes, kBase64DecodeLimit);
    return upToZero(bytes, static_cast<std::size_t>(written));
}

std::string EncryptUtil::urlencode(const std::string& text)
{
    std::string encoded;
    // Room for the worst case, in which every byte becomes three characters.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be negative from 0x80 up; as an unsigned value it compares correctly
        // and can index the digit table.
        const auto byte = static_cast<unsigned char>(c);
        // Zero is excluded before strchr, which would otherwise match the terminator of the list
        // and let the byte through unencoded.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || (byte != 0 && std::strchr("!'()*-._~", byte) != nullptr)) {
            encoded.push_back(c);
        } else if (byte == ' ') {
            encoded.push_back('+');
        } else {
            unsigned char high = 0, low = 0;
            // A slash, byte 0x2F, comes out as "%2f".
            hexchar(byte, high, low);
            encoded.push_back('%');
            encoded.push_back(static_cast<char>(high));
            encoded.push_back(static_cast<char>(low));
        }
    }
    return encoded;
}

void EncryptUtil::Char2Hex(unsigned char byte, char* out)
{
    writeHex(&byte, 1, out);
    out[2] = '\0';
}

void EncryptUtil::Hex2Char(const char* digits, unsigned char& byte)
{
    // Digits are read until the first bad one, so a bad second digit leaves the first one's value.
    const int high = digitValue(digits[0]);
    if (high < 0) {
        byte = 0;
        return;
    }
    // Read only after a good first digit, so a terminator in first place is not read past. "4A"
    // gives 74, "4G" gives 4 and "G4" gives 0.
    const int low = digitValue(digits[1]);
    byte = static_cast<unsigned char>(low < 0 ? high : high * 16 + low);
}

void EncryptUtil::CharStr2HexStr(const unsigned char* bytes, char* out, int count)
{
    if (count <= 0) {
        return;
    }
    // `out` must already be zero-terminated, an empty string at least; repeated calls then append
    // one after another.
    char* end = out + std::strlen(out);
    writeHex(bytes, static_cast<std::size_t>(count), end);
    end[2 * count] = '\0';
}

void EncryptUtil::HexStr2CharStr(const char* digits, unsigned char* out, int count)
{
    if (count > 0) {
        // The count alone ends the loop, not a terminator, so `digits` must hold 2 * count
        // characters.
        readHex(digits, static_cast<std::size_t>(count), out);
    }
}

void hexchar(unsigned char byte, unsigned char& high, unsigned char& low)
{
    high = static_cast<unsigned char>(kLowerDigits[byte >> 4]);
    low = static_cast<unsigned char>(kLowerDigits[byte & 15]);
}
