#pragma once

#include "server/requests/PayloadCipher.h"

#include <string>

/// The game's own request cipher (EncryptUtil) with the server's configured key and IV.
class EncryptUtilPayloadCipher final : public PayloadCipher {
public:
    /// Key and initial chain block: 16 characters each, whose codes are the bytes.
    EncryptUtilPayloadCipher(std::string key, std::string iv);
    std::optional<std::string> decipher(std::string_view hex) const override;

private:
    std::string key_, iv_;
};
