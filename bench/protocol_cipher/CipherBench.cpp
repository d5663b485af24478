// The cipher step of a request payload (key set-up plus CBC over a zero-padded 200-byte field text)
// on the AES-instruction path, on the table path and in OpenSSL, plus the whole EncryptUtil::Encrypt.
// Compare the times of one run; the ratio our/OpenSSL is what matters.

#include "PellamorSettings.h"
#include "protocol/CRijndael.h"
#include "protocol/EncryptUtil.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kTextLength = 200;
constexpr std::size_t kPaddedLength = (kTextLength + 15) / 16 * 16;

const auto* kKey = reinterpret_cast<const std::uint8_t*>(pellamor::settings::kCipherKey);
const auto* kIv = reinterpret_cast<const std::uint8_t*>(pellamor::settings::kCipherIv);

// A Base64 field text like the ones requests carry, zero-padded to whole blocks.
std::string fieldText()
{
    std::string text;
    while (text.size() < kTextLength) {
        text += "MTIzNDU2Ojpnb29nbGU6OmFuZHJvaWQ6OjEuMy4zOjpHYWxheHlTOA==";
    }
    text.resize(kTextLength);
    return text;
}

std::array<std::uint8_t, kPaddedLength> paddedText()
{
    std::array<std::uint8_t, kPaddedLength> bytes {};
    const std::string text = fieldText();
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

void cipherStep(benchmark::State& state, CRijndael::Implementation implementation)
{
    const auto plain = paddedText();
    std::array<std::uint8_t, kPaddedLength> out {};
    for (auto _ : state) {
        CRijndael cipher(implementation);
        cipher.MakeKey(kKey, kIv, 16, 16);
        cipher.Encrypt(plain.data(), out.data(), out.size(), CRijndael::CBC);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPaddedLength));
}

void BM_CipherStep_Automatic(benchmark::State& state)
{
    state.SetLabel(CRijndael::hardwareAesAvailable() ? "AES instructions" : "tables (no AES instructions)");
    cipherStep(state, CRijndael::Implementation::Automatic);
}
BENCHMARK(BM_CipherStep_Automatic);

void BM_CipherStep_Table(benchmark::State& state)
{
    cipherStep(state, CRijndael::Implementation::Table);
}
BENCHMARK(BM_CipherStep_Table);

// The same bytes through OpenSSL's EVP interface, context set-up included.
void BM_CipherStep_OpenSsl(benchmark::State& state)
{
    const auto plain = paddedText();
    std::array<std::uint8_t, kPaddedLength + 16> out {};
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int length = 0, tail = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey, kIv);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, out.data(), &length, plain.data(), static_cast<int>(plain.size()));
        EVP_EncryptFinal_ex(ctx, out.data() + length, &tail);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPaddedLength));
}
BENCHMARK(BM_CipherStep_OpenSsl);

// The whole payload step: padding, cipher and upper-case hexadecimal.
void BM_EncryptUtil_Encrypt(benchmark::State& state)
{
    const std::string text = fieldText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncryptUtil::Encrypt(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextLength));
}
BENCHMARK(BM_EncryptUtil_Encrypt);

} // namespace
