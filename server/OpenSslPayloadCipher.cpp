/*
 * Turns a hexadecimal request into plain text in three steps: digits to bytes, AES-128-CBC
 * decryption, then a cut at the first zero byte. Key and chain block are set once in the
 * constructor and only read afterwards, and each call makes its own OpenSSL context. Bad input and
 * OpenSSL errors alike give an empty optional.
 */
#include "server/OpenSslPayloadCipher.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace {

// Lower-case digits count as invalid and give -1, which makes decipher refuse the whole input.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

OpenSslPayloadCipher::OpenSslPayloadCipher(const std::string& key, const std::string& iv)
{
    // Characters past the sixteenth are ignored, and a shorter value leaves the remaining bytes at
    // the zero they were initialised to.
    for (std::size_t i = 0; i < 16 && i < key.size(); ++i) {
        key_[i] = static_cast<unsigned char>(key[i]);
    }
    for (std::size_t i = 0; i < 16 && i < iv.size(); ++i) {
        iv_[i] = static_cast<unsigned char>(iv[i]);
    }
}

std::optional<std::string> OpenSslPayloadCipher::decipher(std::string_view hex) const
{
    // 32 digits are 16 bytes, one AES block. With padding off, OpenSSL cannot finish on a partial
    // block. Empty input passes this test.
    if (hex.size() % 32 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = hexValue(hex[2 * i]);
        int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The extra 16 bytes are there because OpenSSL may require room for one block beyond the input
    // length.
    std::vector<unsigned char> plain(bytes.size() + 16);
    int written = 0;
    int tail = 0;
    // Padding must be switched off before the data goes in, otherwise the final call would expect
    // PKCS#7 padding and reject zero-padded text.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data()) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_DecryptUpdate(ctx.get(), plain.data(), &written, bytes.data(), int(bytes.size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) != 1) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(plain.data()), std::size_t(written + tail));
    std::size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        text.resize(zero);
    }
    return text;
}
