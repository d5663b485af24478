#include "server/OpenSslRandom.h"

#include <openssl/rand.h>

#include <cstdlib>

void OpenSslRandom::fill(unsigned char* bytes, std::size_t count)
{
    if (RAND_bytes(bytes, int(count)) != 1) {
        // Without entropy no Support ID could be trusted; stopping is safer than guessable codes.
        std::abort();
    }
}

std::uint32_t OpenSslRandom::next()
{
    unsigned char bytes[4];
    fill(bytes, sizeof bytes);
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}
