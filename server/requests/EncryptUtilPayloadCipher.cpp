/*
 * Adapts EncryptUtil to the PayloadCipher interface, keeping one key and IV for all calls.
 */
#include "server/requests/EncryptUtilPayloadCipher.h"

#include "protocol/EncryptUtil.h"

EncryptUtilPayloadCipher::EncryptUtilPayloadCipher(std::string key, std::string iv)
    : key_(std::move(key))
    , iv_(std::move(iv))
{
}

std::optional<std::string> EncryptUtilPayloadCipher::decipher(std::string_view hex) const
{
    // Checked on each call, so a wrong length gives nothing here and never reaches Decrypt.
    if (key_.size() != EncryptUtil::kKeyLength || iv_.size() != EncryptUtil::kKeyLength) {
        return std::nullopt;
    }
    // Decrypt reads bad digits leniently; RequestDecoder has already refused any.
    return EncryptUtil::Decrypt(std::string(hex), key_, iv_);
}
