// Feeds arbitrary bytes to the decoding side of the request cipher (what the server does with a
// request parameter) and checks the properties that must hold for any input.

#include "protocol/Base64Encoder.h"
#include "protocol/CRijndael.h"
#include "protocol/EncryptUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The table path and the AES-instruction path must agree on every input.
void compareCipherPaths(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t key[32] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    const int keyLength = size > 0 ? 16 + 8 * (data[0] % 3) : 16;
    const int mode = size > 1 ? data[1] % 3 : CRijndael::CBC;
    CRijndael table(CRijndael::Implementation::Table), automatic;
    table.MakeKey(key, key, keyLength, 16);
    automatic.MakeKey(key, key, keyLength, 16);
    std::vector<std::uint8_t> a(size), b(size);
    table.Encrypt(data, a.data(), size, mode);
    automatic.Encrypt(data, b.data(), size, mode);
    check(a == b);
    table.ResetChain();
    automatic.ResetChain();
    table.Decrypt(data, a.data(), size, mode);
    automatic.Decrypt(data, b.data(), size, mode);
    check(a == b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string plain = EncryptUtil::Decrypt(text);
    check(plain.size() <= (size + 31) / 32 * 16 && plain.find('\0') == std::string::npos);
    check(EncryptUtil::Decrypt(EncryptUtil::Encrypt(plain)) == plain);

    const std::string decoded = EncryptUtil::base64_decode(text);
    check(decoded.size() <= 1000 && decoded.find('\0') == std::string::npos);

    // Exact-size heap buffers, so writing one byte past the capacity is caught.
    const int capacity = size > 0 ? data[0] % 8 : 0;
    auto out = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(capacity));
    const int written = Base64Encoder::base64_decode(text.c_str(), out.get(), capacity);
    check(written >= 0 && written <= capacity);

    const std::string all = Base64Encoder::decodeToString(text);
    check(Base64Encoder::decodeToString(Base64Encoder::encodeToString(all)) == all);
    check(Base64Encoder::decodeToString(Base64Encoder::encodeToString(text)) == text);

    compareCipherPaths(data, size);
    return 0;
}
