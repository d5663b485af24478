#pragma once

#include "server/PayloadCipher.h"

#include <array>
#include <string>

/// AES-128 in CBC mode with zero padding, the game's request cipher, done by OpenSSL.
class OpenSslPayloadCipher final : public PayloadCipher {
public:
    /// Key and initial chain block: 16 characters each, whose codes are the bytes.
    OpenSslPayloadCipher(const std::string& key, const std::string& iv);
    std::optional<std::string> decipher(std::string_view hex) const override;

private:
    std::array<unsigned char, 16> key_ {};
    std::array<unsigned char, 16> iv_ {};
};
