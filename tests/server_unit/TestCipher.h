/*
 * Uses OpenSSL directly instead of the game's EncryptUtil, so a test gets a second, independent
 * way to make a parameter. payload() is the usual entry and chains the two helpers; aesHex() can
 * also be called with another key and IV.
 */
#pragma once

// Builds request payloads the way the game does (Base64, then AES-128-CBC with zero padding, as
// upper-case hexadecimal), for the server tests.
#include "PellamorSettings.h"

#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testcipher {

inline std::string base64(const std::string& text)
{
    // The extra byte takes the zero that EVP_EncodeBlock appends: one input byte needs 4 + 1. The
    // returned count leaves that zero out.
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    int n
        = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), std::size_t(n));
}

// Key and IV must hold at least 16 bytes each, as OpenSSL reads that many from the bare pointers.
inline std::string aesHex(const std::string& text, const std::string& key = pellamor::settings::kCipherKey,
    const std::string& iv = pellamor::settings::kCipherIv)
{
    std::string padded = text;
    // Rounds up to whole blocks: 20 bytes become 32, while 16 stay 16 with no block added.
    padded.resize((text.size() + 15) / 16 * 16, '\0');
    std::vector<unsigned char> out(padded.size() + 16);
    int n = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
        reinterpret_cast<const unsigned char*>(iv.data()));
    // With padding off and whole blocks as input, the update call delivers all the output, so no
    // final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(
        ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(padded.data()), int(padded.size()));
    EVP_CIPHER_CTX_free(ctx);
    std::string hex;
    char digits[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", out[std::size_t(i)]);
        hex += digits;
    }
    return hex;
}

/// The enciphered parameter for a field text.
inline std::string payload(const std::string& fields)
{
    return aesHex(base64(fields));
}

} // namespace testcipher
