#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The request cipher seen from the server: upper-case hexadecimal in, deciphered text out.
class PayloadCipher {
public:
    virtual ~PayloadCipher() = default;
    /// The deciphered text up to its first zero byte; nothing when the input cannot be deciphered.
    /// Callers pass only validated hexadecimal whose length is a multiple of 32 digits.
    virtual std::optional<std::string> decipher(std::string_view hex) const = 0;
};
