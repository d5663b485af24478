#pragma once

// Helpers shared by the cipher tests: hexadecimal byte strings and OpenSSL as the reference AES.

#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cipher_test {

using Bytes = std::vector<std::uint8_t>;

/// Bytes of a hexadecimal text (either case, even length).
inline Bytes fromHex(std::string_view hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

/// Upper-case hexadecimal text of bytes.
inline std::string toHex(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

inline Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

/// The chaining modes OpenSSL offers for a key of 16, 24 or 32 bytes (CRijndael's mode numbers).
inline const EVP_CIPHER* opensslCipher(std::size_t keyLength, int mode)
{
    const EVP_CIPHER* table[3][3] = {
        { EVP_aes_128_ecb(), EVP_aes_128_cbc(), EVP_aes_128_cfb128() },
        { EVP_aes_192_ecb(), EVP_aes_192_cbc(), EVP_aes_192_cfb128() },
        { EVP_aes_256_ecb(), EVP_aes_256_cbc(), EVP_aes_256_cfb128() },
    };
    return table[(keyLength - 16) / 8][mode];
}

/// OpenSSL's AES of whole blocks without padding; `encrypt` false deciphers.
inline Bytes openssl(
    const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv, const Bytes& data, bool encrypt = true)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(data.size() + 32);
    int length = 0, tail = 0;
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &length, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, out.data() + length, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

} // namespace cipher_test
