/*
 * Loads a PEM private key for each call, signs the text with a SHA-1 digest and returns the
 * signature as Base64 text.
 */
#include "hosts/desktop/SandboxStoreSigner.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <vector>

std::string SandboxStoreSigner::sign(const std::string& keyFile, const std::string& text)
{
    FILE* file = std::fopen(keyFile.c_str(), "r");
    EVP_PKEY* key = file ? PEM_read_PrivateKey(file, nullptr, nullptr, nullptr) : nullptr;
    if (file) {
        std::fclose(file);
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    std::vector<unsigned char> signature;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The call with a null buffer reports the largest possible signature size; the second call
    // writes the bytes and sets the real length.
    bool ok = key && context && EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key) == 1
        && EVP_DigestSign(context, nullptr, &length, bytes, text.size()) == 1;
    if (ok) {
        signature.resize(length);
        ok = EVP_DigestSign(context, signature.data(), &length, bytes, text.size()) == 1;
        signature.resize(length);
    }
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    if (!ok) {
        engine::Log::print("SandboxStoreSigner: cannot sign with %s", keyFile.c_str());
        return {};
    }
    // Four characters per started group of three bytes: 256 bytes give 4 * 86 = 344.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string base64(4 * ((signature.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), signature.data(), int(signature.size()));
    return base64;
}
