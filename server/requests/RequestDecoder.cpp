/*
 * Turns one enciphered request parameter into its field text, or into a short reason for refusing
 * it. The cheap checks of length and digits run first, because the cipher expects validated input;
 * deciphering, base64 decoding and a last look for zero bytes follow.
 */
#include "server/requests/RequestDecoder.h"

#include <cstdint>

namespace {

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

RequestDecoder::RequestDecoder(std::shared_ptr<const PayloadCipher> cipher, std::size_t maxParameterBytes)
    : cipher_(std::move(cipher))
    , maxParameterBytes_(maxParameterBytes)
{
}

RequestDecoder::Result RequestDecoder::decode(std::string_view parameter) const
{
    if (parameter.empty()) {
        return { std::nullopt, "missing parameter" };
    }
    if (parameter.size() > maxParameterBytes_) {
        return { std::nullopt, "parameter too long" };
    }
    // 32 hexadecimal digits make 16 bytes, and PayloadCipher accepts only whole multiples of that.
    if (parameter.size() % 32 != 0) {
        return { std::nullopt, "bad cipher length" };
    }
    for (char c : parameter) {
        if (!isUpperHex(c)) {
            return { std::nullopt, "bad hexadecimal" };
        }
    }
    std::optional<std::string> base64 = cipher_->decipher(parameter);
    if (!base64) {
        return { std::nullopt, "cannot decipher" };
    }
    std::optional<std::string> text = base64Decode(*base64);
    if (!text) {
        return { std::nullopt, "bad base64" };
    }
    // The cipher's text ends at its first zero byte, but base64 can bring new ones: AAAA decodes
    // to three.
    if (text->find('\0') != std::string::npos) {
        return { std::nullopt, "zero byte in fields" };
    }
    return { std::move(text), {} };
}

std::optional<std::string> RequestDecoder::base64Decode(std::string_view text)
{
    // Empty text passes and decodes to an empty string, not to a failure.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            int value = base64Value(c);
            if (value < 0) {
                // Padding is accepted only in the closing positions of the last group, so A=B= and
                // ==== are both refused.
                if (!(last && c == '=' && j >= 4 - padding)) {
                    return std::nullopt;
                }
                value = 0;
            }
            // Four 6-bit values make 24 bits: TWE= gives 19, 22, 4 and 0, or 0x4D6100. With one
            // padding sign the last byte is dropped, leaving Ma.
            group = (group << 6) | std::uint32_t(value);
        }
        out.push_back(char((group >> 16) & 0xFF));
        if (!(last && padding == 2)) {
            out.push_back(char((group >> 8) & 0xFF));
        }
        if (!(last && padding >= 1)) {
            out.push_back(char(group & 0xFF));
        }
    }
    return out;
}
