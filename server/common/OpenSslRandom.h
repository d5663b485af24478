#pragma once

#include "server/common/RandomSource.h"

/// Random numbers from OpenSSL's CSPRNG: Support IDs must not be guessable from one another.
class OpenSslRandom final : public RandomSource {
public:
    std::uint32_t next() override;
    /// In one call: a session token would otherwise take eight.
    void fill(unsigned char* bytes, std::size_t count) override;
};
