#pragma once

#include "server/requests/PayloadCipher.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Turns an enciphered request parameter back into the request's field text, refusing anything the
/// game could not have sent: wrong hexadecimal, a bad cipher length, invalid Base64, zero bytes.
class RequestDecoder {
public:
    /// Outcome of one decode: the field text, or the reason it was refused.
    struct Result {
        std::optional<std::string> text;
        std::string error;
    };

    /// Uses cipher for the AES step; parameters longer than maxParameterBytes are refused.
    RequestDecoder(std::shared_ptr<const PayloadCipher> cipher, std::size_t maxParameterBytes);
    /// Deciphers and Base64-decodes one parameter.
    Result decode(std::string_view parameter) const;
    /// Strict RFC 4648 Base64 decoding (padding required, no other characters).
    static std::optional<std::string> base64Decode(std::string_view text);

private:
    std::shared_ptr<const PayloadCipher> cipher_;
    std::size_t maxParameterBytes_;
};
