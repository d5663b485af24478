/*
 * Ciphers whole 16-byte blocks with the processor's AES instructions, in one of three builds
 * picked by the preprocessor: x86, 64-bit ARM, or a fallback whose cipher functions abort. A
 * caller asks available() before ciphering and keyScheduleAvailable() before deriving keys here.
 * Round keys travel as plain byte arrays, and decryption needs them reversed and transformed, as
 * inverseKeys makes them. The ECB and CBC loops feed blocks through the one-block helpers, or on
 * x86 through a four-block helper when deciphering. Nothing is kept between calls except the CBC
 * chain, which lives in the caller's buffer.
 */
#include "protocol/AesHardware.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
// Left undefined on other processors, where the #if tests below read the missing name as 0.
#define PELLAMOR_AES_X86 1
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__aarch64__) && (defined(__ARM_FEATURE_AES) || defined(__ARM_FEATURE_CRYPTO))
// Only when the compiler targets the crypto extension (e.g. -march=armv8-a+crypto): then every
// processor this binary runs on has it. Not exercised on the x86 build machines.
#define PELLAMOR_AES_ARM 1
#include <arm_neon.h>
#endif

namespace aes_hardware {

#if PELLAMOR_AES_X86

// Lets single functions use these instructions while the rest of the build stays generic. The
// small helpers carry it too, because the intrinsics only compile inside a function with a
// matching target. available() goes without it, since it must run on processors that lack the
// instructions.
#define PELLAMOR_AES_TARGET __attribute__((target("aes,sse4.1")))

bool available()
{
    // The processor is queried once, on the first call; later calls return the stored answer, and
    // the language makes this first initialisation thread-safe.
    static const bool supported = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        // Fails when the processor doesn't offer CPUID leaf 1, which then counts as no support.
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
            return false;
        }
        const bool aes = (ecx & bit_AES) != 0;
        const bool sse41 = (ecx & bit_SSE4_1) != 0;
        // SSE4.1 is required as well because the target attribute permits the compiler to emit it
        // anywhere in the functions below.
        return aes && sse41;
    }();
    return supported;
}

namespace {

// The unaligned load matters: callers pass byte pointers with no promise of 16-byte alignment.
PELLAMOR_AES_TARGET inline __m128i load(const std::uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

PELLAMOR_AES_TARGET inline void store(std::uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// With 10 rounds, k[0] is XORed in first, k[1] to k[9] drive the full rounds and k[10] the last
// one, which has no MixColumns step. So rounds + 1 keys must be loaded.
PELLAMOR_AES_TARGET inline __m128i encryptOne(const __m128i* k, int rounds, __m128i s)
{
    s = _mm_xor_si128(s, k[0]);
    for (int r = 1; r < rounds; ++r) {
        s = _mm_aesenc_si128(s, k[r]);
    }
    return _mm_aesenclast_si128(s, k[rounds]);
}

// Mirrors encryptOne but expects the keys in inverseKeys order, so k[0] here is the last
// enciphering key. Passing enciphering keys would give wrong output with no error.
PELLAMOR_AES_TARGET inline __m128i decryptOne(const __m128i* k, int rounds, __m128i s)
{
    s = _mm_xor_si128(s, k[0]);
    for (int r = 1; r < rounds; ++r) {
        s = _mm_aesdec_si128(s, k[r]);
    }
    return _mm_aesdeclast_si128(s, k[rounds]);
}

// Four blocks through the rounds side by side: deciphering (and ECB) has no chain dependency, so
// the instruction latencies overlap.
PELLAMOR_AES_TARGET inline void decryptFour(const __m128i* k, int rounds, __m128i* s)
{
    for (int i = 0; i < 4; ++i) {
        s[i] = _mm_xor_si128(s[i], k[0]);
    }
    // The round loop is the outer one so that four independent instructions follow each other;
    // swapping the loops would make each instruction wait for the one before it.
    for (int r = 1; r < rounds; ++r) {
        for (int i = 0; i < 4; ++i) {
            s[i] = _mm_aesdec_si128(s[i], k[r]);
        }
    }
    for (int i = 0; i < 4; ++i) {
        s[i] = _mm_aesdeclast_si128(s[i], k[rounds]);
    }
}

// Copies rounds + 1 keys, so `k` must have room for that many.
PELLAMOR_AES_TARGET inline void loadKeys(const std::uint8_t (*keys)[16], int rounds, __m128i* k)
{
    for (int r = 0; r <= rounds; ++r) {
        k[r] = load(keys[r]);
    }
}

// One step of the AES-128 key schedule: `assist` is aeskeygenassist of the previous key with the
// round constant; its top word (RotWord, SubWord, Rcon) is spread over the four words of the key.
PELLAMOR_AES_TARGET inline __m128i nextKey128(__m128i key, __m128i assist)
{
    assist = _mm_shuffle_epi32(assist, 0xFF);
    // Three shift-and-XOR steps turn the words (a, b, c, d) into (a, a^b, a^b^c, a^b^c^d), the
    // running XOR the key schedule needs. The broadcast assist word is then XORed into all four.
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    return _mm_xor_si128(key, assist);
}

} // namespace

bool keyScheduleAvailable()
{
    return available();
}

// Reads 16 key bytes and writes eleven round keys, so it suits only a 10-round cipher. Each key is
// derived from the one before, which fixes the order of the steps.
PELLAMOR_AES_TARGET void expandKey128(const std::uint8_t* key, std::uint8_t (*encKeys)[16])
{
    // The round constant must be an immediate operand, so the ten steps are written out.
    __m128i k = load(key);
    // Round key 0 is the cipher key itself.
    store(encKeys[0], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x01));
    store(encKeys[1], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x02));
    store(encKeys[2], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x04));
    store(encKeys[3], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x08));
    store(encKeys[4], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x10));
    store(encKeys[5], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x20));
    store(encKeys[6], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x40));
    store(encKeys[7], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x80));
    store(encKeys[8], k);
    // The constants double each step; doubling 0x80 overflows the byte and is reduced in the AES
    // field to 0x1B, then 0x36.
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x1B));
    store(encKeys[9], k);
    k = nextKey128(k, _mm_aeskeygenassist_si128(k, 0x36));
    store(encKeys[10], k);
}

// Reverses the key order and passes the inner keys through InvMixColumns, which aesdec expects.
// With 10 rounds, decKeys[1] comes from encKeys[9]. The first and last keys are only copied, as no
// mixing step goes with them. The two arrays must not overlap, because the source is still read
// after the first write.
PELLAMOR_AES_TARGET void inverseKeys(
    const std::uint8_t (*encKeys)[16], int rounds, std::uint8_t (*decKeys)[16])
{
    store(decKeys[0], load(encKeys[rounds]));
    for (int r = 1; r < rounds; ++r) {
        store(decKeys[r], _mm_aesimc_si128(load(encKeys[rounds - r])));
    }
    store(decKeys[rounds], load(encKeys[0]));
}

PELLAMOR_AES_TARGET void encryptEcb(const std::uint8_t (*encKeys)[16], int rounds, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks)
{
    // Fifteen slots hold the keys of at most 14 rounds, the AES-256 count; a larger `rounds` would
    // write past the array.
    __m128i k[15];
    loadKeys(encKeys, rounds, k);
    for (std::size_t b = 0; b < blocks; ++b) {
        store(out + 16 * b, encryptOne(k, rounds, load(in + 16 * b)));
    }
}

PELLAMOR_AES_TARGET void decryptEcb(const std::uint8_t (*decKeys)[16], int rounds, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks)
{
    __m128i k[15];
    loadKeys(decKeys, rounds, k);
    std::size_t b = 0;
    // Ten blocks, for example, go as two batches of four, and the loop below finishes the last two
    // singly.
    for (; b + 4 <= blocks; b += 4) {
        __m128i s[4];
        for (int i = 0; i < 4; ++i) {
            s[i] = load(in + 16 * (b + i));
        }
        decryptFour(k, rounds, s);
        for (int i = 0; i < 4; ++i) {
            store(out + 16 * (b + i), s[i]);
        }
    }
    for (; b < blocks; ++b) {
        store(out + 16 * b, decryptOne(k, rounds, load(in + 16 * b)));
    }
}

// Each block's input depends on the previous cipher block, so there is no four-block path here.
PELLAMOR_AES_TARGET void encryptCbc(const std::uint8_t (*encKeys)[16], int rounds, std::uint8_t* chain,
    const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    __m128i k[15];
    loadKeys(encKeys, rounds, k);
    __m128i c = load(chain);
    for (std::size_t b = 0; b < blocks; ++b) {
        c = encryptOne(k, rounds, _mm_xor_si128(c, load(in + 16 * b)));
        store(out + 16 * b, c);
    }
    // Written back so that a following call continues the same message; with zero blocks the chain
    // keeps its value.
    store(chain, c);
}

PELLAMOR_AES_TARGET void decryptCbc(const std::uint8_t (*decKeys)[16], int rounds, std::uint8_t* chain,
    const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    __m128i k[15];
    loadKeys(decKeys, rounds, k);
    __m128i previous = load(chain);
    std::size_t b = 0;
    for (; b + 4 <= blocks; b += 4) {
        __m128i c[4], s[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = s[i] = load(in + 16 * (b + i)); // kept before `out` (maybe `in`) is written
        }
        decryptFour(k, rounds, s);
        for (int i = 0; i < 4; ++i) {
            // The first block of a batch is XORed with the cipher block before the batch, the
            // others with their saved neighbour.
            store(out + 16 * (b + i), _mm_xor_si128(s[i], i == 0 ? previous : c[i - 1]));
        }
        previous = c[3];
    }
    for (; b < blocks; ++b) {
        // Held in a local because storing the result may overwrite it when `out` is `in`, and it
        // is the next block's chain value.
        const __m128i c = load(in + 16 * b);
        store(out + 16 * b, _mm_xor_si128(decryptOne(k, rounds, c), previous));
        previous = c;
    }
    store(chain, previous);
}

#elif PELLAMOR_AES_ARM

bool available()
{
    return true;
}

bool keyScheduleAvailable()
{
    // Tells the caller to compute both key sets itself; the two key functions below abort if
    // called anyway.
    return false;
}
void expandKey128(const std::uint8_t*, std::uint8_t (*)[16])
{
    std::abort();
}
void inverseKeys(const std::uint8_t (*)[16], int, std::uint8_t (*)[16])
{
    std::abort();
}

namespace {

// AESE = AddRoundKey + SubBytes + ShiftRows, AESMC = MixColumns; the final round key is XORed last.
inline uint8x16_t encryptOne(const std::uint8_t (*k)[16], int rounds, uint8x16_t s)
{
    // AESE XORs its key before substituting, so the loop starts at k[0]. With 10 rounds, k[0] to
    // k[8] are followed by MixColumns, k[9] is not, and k[10] is the closing XOR.
    for (int r = 0; r < rounds - 1; ++r) {
        s = vaesmcq_u8(vaeseq_u8(s, vld1q_u8(k[r])));
    }
    s = vaeseq_u8(s, vld1q_u8(k[rounds - 1]));
    return veorq_u8(s, vld1q_u8(k[rounds]));
}

// AESD likewise XORs the key first, and AESIMC then undoes the mixing, so this takes the same
// reversed and transformed keys as the x86 path.
inline uint8x16_t decryptOne(const std::uint8_t (*k)[16], int rounds, uint8x16_t s)
{
    for (int r = 0; r < rounds - 1; ++r) {
        s = vaesimcq_u8(vaesdq_u8(s, vld1q_u8(k[r])));
    }
    s = vaesdq_u8(s, vld1q_u8(k[rounds - 1]));
    return veorq_u8(s, vld1q_u8(k[rounds]));
}

} // namespace

void encryptEcb(const std::uint8_t (*encKeys)[16], int rounds, const std::uint8_t* in, std::uint8_t* out,
    std::size_t blocks)
{
    for (std::size_t b = 0; b < blocks; ++b) {
        vst1q_u8(out + 16 * b, encryptOne(encKeys, rounds, vld1q_u8(in + 16 * b)));
    }
}

void decryptEcb(const std::uint8_t (*decKeys)[16], int rounds, const std::uint8_t* in, std::uint8_t* out,
    std::size_t blocks)
{
    for (std::size_t b = 0; b < blocks; ++b) {
        vst1q_u8(out + 16 * b, decryptOne(decKeys, rounds, vld1q_u8(in + 16 * b)));
    }
}

void encryptCbc(const std::uint8_t (*encKeys)[16], int rounds, std::uint8_t* chain, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks)
{
    uint8x16_t c = vld1q_u8(chain);
    for (std::size_t b = 0; b < blocks; ++b) {
        c = encryptOne(encKeys, rounds, veorq_u8(c, vld1q_u8(in + 16 * b)));
        vst1q_u8(out + 16 * b, c);
    }
    vst1q_u8(chain, c);
}

void decryptCbc(const std::uint8_t (*decKeys)[16], int rounds, std::uint8_t* chain, const std::uint8_t* in,
    std::uint8_t* out, std::size_t blocks)
{
    uint8x16_t previous = vld1q_u8(chain);
    for (std::size_t b = 0; b < blocks; ++b) {
        // Read before the store below, so deciphering in place still has the cipher block to chain
        // with.
        const uint8x16_t c = vld1q_u8(in + 16 * b);
        vst1q_u8(out + 16 * b, veorq_u8(decryptOne(decKeys, rounds, c), previous));
        previous = c;
    }
    vst1q_u8(chain, previous);
}

#else

// No AES-instruction path for this processor: CRijndael always uses its tables.
bool available()
{
    return false;
}
bool keyScheduleAvailable()
{
    return false;
}
void expandKey128(const std::uint8_t*, std::uint8_t (*)[16])
{
    std::abort();
}
void inverseKeys(const std::uint8_t (*)[16], int, std::uint8_t (*)[16])
{
    std::abort();
}

void encryptEcb(const std::uint8_t (*)[16], int, const std::uint8_t*, std::uint8_t*, std::size_t)
{
    // Stops the program instead of returning with `out` unwritten; available() is false in this
    // build, so a caller that asks first doesn't get here.
    std::abort();
}
void decryptEcb(const std::uint8_t (*)[16], int, const std::uint8_t*, std::uint8_t*, std::size_t)
{
    std::abort();
}
void encryptCbc(
    const std::uint8_t (*)[16], int, std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t)
{
    std::abort();
}
void decryptCbc(
    const std::uint8_t (*)[16], int, std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t)
{
    std::abort();
}

#endif

} // namespace aes_hardware
