#include "server/common/OpenSslRandom.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

namespace {

void draw(unsigned char* bytes, std::size_t count)
{
    if (RAND_bytes(bytes, int(count)) != 1) {
        // Without entropy no Support ID could be trusted; stopping is safer than guessable codes.
        std::abort();
    }
}

// Every call into OpenSSL's generator ends by re-keying it, which costs about as much as a
// kilobyte of output: small draws (Support IDs, session tokens) come from a block drawn at once,
// one per thread. Bytes handed out are wiped from the block, as is the rest when the thread ends.
struct Block {
    unsigned char bytes[1024];
    std::size_t used = sizeof bytes;
    ~Block() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

thread_local Block block;

} // namespace

void OpenSslRandom::fill(unsigned char* bytes, std::size_t count)
{
    if (count > sizeof block.bytes / 8) {
        draw(bytes, count);
        return;
    }
    if (block.used + count > sizeof block.bytes) {
        draw(block.bytes, sizeof block.bytes);
        block.used = 0;
    }
    std::memcpy(bytes, block.bytes + block.used, count);
    OPENSSL_cleanse(block.bytes + block.used, count);
    block.used += count;
}

std::uint32_t OpenSslRandom::next()
{
    unsigned char bytes[4];
    fill(bytes, sizeof bytes);
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}
