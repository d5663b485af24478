#include "server/OpenSslRandom.h"

#include <openssl/rand.h>

#include <cstdlib>

std::uint32_t OpenSslRandom::next()
{
    unsigned char bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Without entropy no Support ID could be trusted; stopping is safer than guessable codes.
        std::abort();
    }
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}
