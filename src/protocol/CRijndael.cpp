/*
 * Enciphers and deciphers whole blocks with lookup tables built at compile time, or hands them to
 * the aes_hardware routines when the block is 16 bytes and they are available. MakeKey checks the
 * lengths, picks the path and expands the round keys; until it succeeds, the block and mode calls
 * return false. Encrypt and Decrypt split the input into blocks and choose the mode routine. CBC
 * and CFB carry chain_ from block to block and from call to call until ResetChain. Because
 * deciphering may also derive keys, concurrent calls on one object need outside locking.
 */
#include "protocol/CRijndael.h"

#include "protocol/AesHardware.h"

#include <array>
#include <cstring>

namespace {

// ---- Tables of the Rijndael cipher (FIPS-197), computed at compile time from the field arithmetic ----

using ByteTable = std::array<std::uint8_t, 256>;
using WordTable = std::array<std::uint32_t, 256>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    // Shift-and-add: each set bit of b adds (XORs) the current multiple of a, which doubles every
    // turn. When the doubling shifts out the top bit, 0x1B folds it back: mul(0x80, 2) gives 0x1B.
    while (b != 0) {
        if (b & 1) {
            product ^= a;
        }
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n)
{
    // The shift works on an int, so the cast is what drops the bits that moved above the byte.
    // Callers pass n from 1 to 4.
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// S-box: the multiplicative inverse followed by the affine transformation. Inverses come from the
// powers of the generator 3 (a^-1 = 3^(255 - log a)), which keeps compile-time work small.
constexpr ByteTable makeSbox()
{
    ByteTable power {}, log {};
    std::uint8_t p = 1;
    // The powers of 3 run through all 255 nonzero bytes once before repeating, so log gets an
    // entry for every byte but 0.
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        log[p] = static_cast<std::uint8_t>(i);
        p = mul(p, 3);
    }
    ByteTable inverse {};
    for (int a = 1; a < 256; ++a) {
        // The remainder matters for a = 1 alone: its log is 0, and exponent 255 must wrap to
        // power[0] = 1, since power[255] is never filled. inverse[0] stays 0, which makes box[0]
        // equal 0x63.
        inverse[a] = power[(255 - log[a]) % 255];
    }
    ByteTable box {};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t v = inverse[x];
        box[x] = static_cast<std::uint8_t>(v ^ rotl8(v, 1) ^ rotl8(v, 2) ^ rotl8(v, 3) ^ rotl8(v, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable makeInverse(const ByteTable& box)
{
    ByteTable inv {};
    for (int x = 0; x < 256; ++x) {
        // Every entry gets written only because the S-box is a permutation of the 256 byte values.
        inv[box[x]] = static_cast<std::uint8_t>(x);
    }
    return inv;
}

constexpr std::uint32_t word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return (std::uint32_t(b0) << 24) | (std::uint32_t(b1) << 16) | (std::uint32_t(b2) << 8) | b3;
}

constexpr std::uint32_t rotr(std::uint32_t w, int n)
{
    // Zero is handled apart because shifting a 32-bit word by 32 is undefined; row 0 of the round
    // tables asks for it.
    return n == 0 ? w : (w >> n) | (w << (32 - n));
}

// Round table `row`: SubBytes + MixColumns for a byte in state row `row`; words are columns, row 0
// in the high byte. Row r is the row-0 table rotated right by 8r bits.
constexpr WordTable makeEncTable(const ByteTable& box, int row)
{
    WordTable t {};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = box[x];
        // For x = 0, s is 0x63, its double 0xC6 and its triple 0xA5, so row 0 holds 0xC66363A5 and
        // row 1 holds 0xA5C66363.
        t[x] = rotr(word(mul(s, 2), s, s, mul(s, 3)), 8 * row);
    }
    return t;
}

// InvSubBytes + InvMixColumns, laid out like makeEncTable.
constexpr WordTable makeDecTable(const ByteTable& inv, int row)
{
    WordTable t {};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = inv[x];
        t[x] = rotr(word(mul(s, 14), mul(s, 9), mul(s, 13), mul(s, 11)), 8 * row);
    }
    return t;
}

constexpr ByteTable kS = makeSbox();
constexpr ByteTable kSi = makeInverse(kS);
constexpr WordTable kT1 = makeEncTable(kS, 0), kT2 = makeEncTable(kS, 1), kT3 = makeEncTable(kS, 2),
                    kT4 = makeEncTable(kS, 3);
constexpr WordTable kT5 = makeDecTable(kSi, 0), kT6 = makeDecTable(kSi, 1), kT7 = makeDecTable(kSi, 2),
                    kT8 = makeDecTable(kSi, 3);

// Stops the build if a change to the field arithmetic or the table makers alters these known
// entries.
static_assert(kS[0x00] == 0x63 && kS[0x53] == 0xED && kSi[0x63] == 0x00, "S-box of FIPS-197");

constexpr bool validLength(int bytes)
{
    return bytes == 16 || bytes == 24 || bytes == 32;
}

// Builds the word byte by byte with the first byte highest, so the result depends neither on the
// host's byte order nor on the alignment of p.
std::uint32_t loadWord(const std::uint8_t* p)
{
    return word(p[0], p[1], p[2], p[3]);
}

void storeWord(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Index 0 is the high byte, which is state row 0, matching the layout of word() and the round
// tables.
std::uint8_t byteOf(std::uint32_t w, int index)
{
    return static_cast<std::uint8_t>(w >> (24 - 8 * index));
}

std::uint32_t subWord(std::uint32_t w)
{
    return word(kS[byteOf(w, 0)], kS[byteOf(w, 1)], kS[byteOf(w, 2)], kS[byteOf(w, 3)]);
}

// Applied to round keys by prepareDecryptKeys; it multiplies a column by the coefficients 14, 9,
// 13 and 11 that the decryption tables already hold.
std::uint32_t invMixColumn(std::uint32_t w)
{
    // The decryption tables include InvSubBytes; going through the S-box first cancels it.
    return kT5[kS[byteOf(w, 0)]] ^ kT6[kS[byteOf(w, 1)]] ^ kT7[kS[byteOf(w, 2)]] ^ kT8[kS[byteOf(w, 3)]];
}

// Row-shift offsets of rows 1 to 3 for 4, 6 and 8 columns (16, 24 and 32-byte blocks): row i of
// column c comes from column c + offset when enciphering and from c - offset when deciphering.
constexpr int rowSource(bool forward, int columns, int row, int column)
{
    // Rows 1, 2 and 3 shift by 1, 2 and 3 columns, but by 1, 3 and 4 when there are eight.
    // Deciphering adds columns - offset so the sum stays non-negative: with 8 columns, row 2 of
    // column 7 comes from column 2 forward and from column 4 backward.
    const int offset = columns == 8 ? (row == 1 ? 1 : row + 1) : row;
    return (column + (forward ? offset : columns - offset)) % columns;
}

// All rounds of one block with the round tables (T-tables) in either direction; the column count is
// a template argument so that every index is a constant and the loops unroll.
template <bool Forward, int Columns>
void tableRounds(const std::uint32_t (*keys)[8], int rounds, const std::uint8_t* in, std::uint8_t* out)
{
    const WordTable& t0 = Forward ? kT1 : kT5;
    const WordTable& t1 = Forward ? kT2 : kT6;
    const WordTable& t2 = Forward ? kT3 : kT7;
    const WordTable& t3 = Forward ? kT4 : kT8;
    const ByteTable& box = Forward ? kS : kSi;
    std::uint32_t a[Columns], t[Columns];
    // The whole input is loaded and mixed with round key 0 before anything is stored, so `in` and
    // `out` may be the same block.
    for (int c = 0; c < Columns; ++c) {
        a[c] = loadWord(in + 4 * c) ^ keys[0][c];
    }
    for (int r = 1; r < rounds; ++r) {
        // Each new column draws on four old ones, so the results collect in t and replace a only
        // when the round is complete.
        for (int c = 0; c < Columns; ++c) {
            t[c] = t0[byteOf(a[c], 0)] ^ t1[byteOf(a[rowSource(Forward, Columns, 1, c)], 1)]
                ^ t2[byteOf(a[rowSource(Forward, Columns, 2, c)], 2)]
                ^ t3[byteOf(a[rowSource(Forward, Columns, 3, c)], 3)] ^ keys[r][c];
        }
        for (int c = 0; c < Columns; ++c) {
            a[c] = t[c];
        }
    }
    // The last round has no MixColumns step, so it takes bytes from the plain S-box instead of the
    // round tables.
    for (int c = 0; c < Columns; ++c) {
        const std::uint32_t last
            = word(box[byteOf(a[c], 0)], box[byteOf(a[rowSource(Forward, Columns, 1, c)], 1)],
                box[byteOf(a[rowSource(Forward, Columns, 2, c)], 2)],
                box[byteOf(a[rowSource(Forward, Columns, 3, c)], 3)]);
        storeWord(out + 4 * c, last ^ keys[rounds][c]);
    }
}

void xorBytes(std::uint8_t* target, const std::uint8_t* source, int count)
{
    for (int i = 0; i < count; ++i) {
        target[i] ^= source[i];
    }
}

} // namespace

// Records only whether the hardware path is permitted; MakeKey decides whether it is used.
CRijndael::CRijndael(Implementation implementation)
    : allowHardware_(implementation == Implementation::Automatic)
{
}

bool CRijndael::hardwareAesAvailable()
{
    return aes_hardware::available();
}

bool CRijndael::MakeKey(const std::uint8_t* key, const std::uint8_t* chain, int keyLength, int blockSize)
{
    // Cleared before the checks, so a failed call also unkeys a cipher that was keyed before, and
    // decryption keys of an earlier key are not reused.
    keyed_ = false;
    hardware_ = false;
    decryptKeysReady_ = false;
    if (key == nullptr || chain == nullptr || !validLength(keyLength) || !validLength(blockSize)) {
        keyLength_ = blockSize_ = rounds_ = 0;
        return false;
    }
    keyLength_ = keyLength;
    blockSize_ = blockSize;
    // The longer of key and block, in words, plus 6: a 16-byte key with 16-byte blocks gives 10
    // rounds, the same key with 32-byte blocks gives 14.
    rounds_ = (keyLength > blockSize ? keyLength : blockSize) / 4 + 6;
    // Blocks shorter than 32 bytes leave a zero tail, since the chain buffers are always copied at
    // full size.
    std::memset(initialChain_, 0, sizeof initialChain_);
    std::memcpy(initialChain_, chain, static_cast<std::size_t>(blockSize));
    std::memcpy(chain_, initialChain_, sizeof chain_);
    // Must be settled, like the lengths and the round count, before expandKey, which reads them to
    // choose the form of the round keys.
    hardware_ = allowHardware_ && blockSize == 16 && aes_hardware::available();
    expandKey(key);
    keyed_ = true;
    return true;
}

// The key schedule of the Rijndael cipher (FIPS-197), for any key and block size.
void CRijndael::expandKey(const std::uint8_t* key)
{
    // The game's 16-byte key on the AES-instruction path: the instructions make the round keys, and the
    // table path's words are not needed.
    if (hardware_ && keyLength_ == 16 && aes_hardware::keyScheduleAvailable()) {
        aes_hardware::expandKey128(key, hardwareEncryptKeys_);
        // Tells prepareDecryptKeys that encryptKeys_ was not filled for this key and that it must
        // start from the byte form.
        hardwareSchedule_ = true;
        return;
    }
    hardwareSchedule_ = false;
    const int keyWords = keyLength_ / 4;
    const int columns = blockSize_ / 4;
    // One block-sized key per round plus the initial one: 10 rounds of 4 columns need 44 words,
    // and the largest case, 14 rounds of 8 columns, needs 120, the size of w.
    const int total = (rounds_ + 1) * columns;
    std::uint32_t w[(kMaxRounds + 1) * kMaxColumns];
    for (int i = 0; i < keyWords; ++i) {
        w[i] = loadWord(key + 4 * i);
    }
    std::uint8_t rcon = 1;
    for (int i = keyWords; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % keyWords == 0) {
            // The first word of each key-length group is rotated left by a byte, substituted, and
            // mixed with a round constant in its high byte. The constant doubles in the field, so
            // 0x80 is followed by 0x1B; long blocks with short keys go that far and beyond.
            temp = subWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t(rcon) << 24);
            rcon = mul(rcon, 2);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Only 32-byte keys get this extra substitution, halfway through each group of eight
            // words.
            temp = subWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }
    // The schedule was made in steps of the key length but is cut here in steps of the block
    // length; the two may differ.
    for (int r = 0; r <= rounds_; ++r) {
        for (int c = 0; c < columns; ++c) {
            encryptKeys_[r][c] = w[r * columns + c];
            if (hardware_) {
                storeWord(&hardwareEncryptKeys_[r][4 * c], encryptKeys_[r][c]);
            }
        }
    }
}

// Decryption keys of the equivalent inverse cipher: the encryption keys in reverse order, with
// InvMixColumns applied to the inner rounds. Made on first use: requests are only ever enciphered.
void CRijndael::prepareDecryptKeys()
{
    // MakeKey clears the flag, so the keys are derived once per key.
    if (decryptKeysReady_) {
        return;
    }
    if (hardwareSchedule_) {
        aes_hardware::inverseKeys(hardwareEncryptKeys_, rounds_, hardwareDecryptKeys_);
        decryptKeysReady_ = true;
        return;
    }
    const int columns = blockSize_ / 4;
    for (int r = 0; r <= rounds_; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 10 rounds, decryption round 0 takes encryption key 10 and round 10 takes key 0.
            const std::uint32_t k = encryptKeys_[rounds_ - r][c];
            // The inner rounds of tableRounds add the key after InvMixColumns, so their keys need
            // that transformation too; the first and last keys are added outside it.
            decryptKeys_[r][c] = (r == 0 || r == rounds_) ? k : invMixColumn(k);
            if (hardware_) {
                storeWord(&hardwareDecryptKeys_[r][4 * c], decryptKeys_[r][c]);
            }
        }
    }
    decryptKeysReady_ = true;
}

// CBC and CFB calls leave chain_ at their last cipher block, so an independent message under the
// same key needs this call first.
void CRijndael::ResetChain()
{
    std::memcpy(chain_, initialChain_, sizeof chain_);
}

// Reached only when hardware_ is false, so encryptKeys_ is filled. The default case stands for 32
// bytes, the one other size MakeKey accepts.
void CRijndael::tableEncrypt(const std::uint8_t* in, std::uint8_t* result) const
{
    switch (blockSize_) {
    case 16:
        tableRounds<true, 4>(encryptKeys_, rounds_, in, result);
        break;
    case 24:
        tableRounds<true, 6>(encryptKeys_, rounds_, in, result);
        break;
    default:
        tableRounds<true, 8>(encryptKeys_, rounds_, in, result);
        break;
    }
}

// Callers must have run prepareDecryptKeys first, because decryptKeys_ holds nothing usable before
// that.
void CRijndael::tableDecrypt(const std::uint8_t* in, std::uint8_t* result) const
{
    switch (blockSize_) {
    case 16:
        tableRounds<false, 4>(decryptKeys_, rounds_, in, result);
        break;
    case 24:
        tableRounds<false, 6>(decryptKeys_, rounds_, in, result);
        break;
    default:
        tableRounds<false, 8>(decryptKeys_, rounds_, in, result);
        break;
    }
}

// Handles a single block for EncryptBlock and both CFB directions. The latter may pass chain_ as
// source and target at once.
void CRijndael::encryptOne(const std::uint8_t* in, std::uint8_t* result) const
{
    if (hardware_) {
        aes_hardware::encryptEcb(hardwareEncryptKeys_, rounds_, in, result, 1);
    } else {
        tableEncrypt(in, result);
    }
}

void CRijndael::decryptOne(const std::uint8_t* in, std::uint8_t* result) const
{
    if (hardware_) {
        aes_hardware::decryptEcb(hardwareDecryptKeys_, rounds_, in, result, 1);
    } else {
        tableDecrypt(in, result);
    }
}

bool CRijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* result)
{
    if (!keyed_) {
        return false;
    }
    // Works on the bare block: chain_ is neither read nor changed.
    encryptOne(in, result);
    return true;
}

bool CRijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* result)
{
    if (!keyed_) {
        return false;
    }
    prepareDecryptKeys();
    decryptOne(in, result);
    return true;
}

bool CRijndael::DefEncryptBlock(const std::uint8_t* in, std::uint8_t* result)
{
    // An unkeyed cipher has block size 0 and fails the first test.
    return blockSize_ == 16 && EncryptBlock(in, result);
}

bool CRijndael::DefDecryptBlock(const std::uint8_t* in, std::uint8_t* result)
{
    return blockSize_ == 16 && DecryptBlock(in, result);
}

void CRijndael::encryptCbc(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks)
{
    if (hardware_) {
        aes_hardware::encryptCbc(hardwareEncryptKeys_, rounds_, chain_, in, result, blocks);
        return;
    }
    const auto size = static_cast<std::size_t>(blockSize_);
    for (std::uint64_t b = 0; b < blocks; ++b, in += size, result += size) {
        // chain_ doubles as the work block: it takes in the plain text, is enciphered in place,
        // and is then both the output and the chain block for the next turn or call.
        xorBytes(chain_, in, blockSize_);
        tableEncrypt(chain_, chain_);
        std::memcpy(result, chain_, size);
    }
}

void CRijndael::decryptCbc(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks)
{
    if (hardware_) {
        aes_hardware::decryptCbc(hardwareDecryptKeys_, rounds_, chain_, in, result, blocks);
        return;
    }
    const auto size = static_cast<std::size_t>(blockSize_);
    std::uint8_t cipher[kMaxBlock];
    for (std::uint64_t b = 0; b < blocks; ++b, in += size, result += size) {
        std::memcpy(cipher, in, size); // `result` may be `in`
        tableDecrypt(cipher, result);
        // The plain text needs the previous cipher block, so chain_ may move on to the saved one
        // only after this XOR.
        xorBytes(result, chain_, blockSize_);
        std::memcpy(chain_, cipher, size);
    }
}

// Full-block cipher feedback: the enciphered chain block is the key stream, the cipher text the
// next chain block.
void CRijndael::encryptCfb(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks)
{
    const auto size = static_cast<std::size_t>(blockSize_);
    for (std::uint64_t b = 0; b < blocks; ++b, in += size, result += size) {
        // chain_ first becomes the key stream, then, with the plain text mixed in, the cipher text
        // that the next turn enciphers.
        encryptOne(chain_, chain_);
        xorBytes(chain_, in, blockSize_);
        std::memcpy(result, chain_, size);
    }
}

void CRijndael::decryptCfb(const std::uint8_t* in, std::uint8_t* result, std::uint64_t blocks)
{
    const auto size = static_cast<std::size_t>(blockSize_);
    std::uint8_t stream[kMaxBlock];
    for (std::uint64_t b = 0; b < blocks; ++b, in += size, result += size) {
        encryptOne(chain_, stream);
        std::memcpy(chain_, in, size); // `result` may be `in`
        // chain_ now holds this turn's cipher text, so the XOR leaves the plain text in stream
        // while chain_ is ready for the next block.
        xorBytes(stream, chain_, blockSize_);
        std::memcpy(result, stream, size);
    }
}

bool CRijndael::Encrypt(const std::uint8_t* in, std::uint8_t* result, std::uint64_t count, int mode)
{
    // The range test relies on ECB, CBC and CFB being the consecutive values 0, 1 and 2. keyed_
    // also guards the division below, since an unkeyed cipher has block size 0.
    if (!keyed_ || mode < ECB || mode > CFB) {
        return false;
    }
    // Rounds down: 40 bytes with 16-byte blocks make 2 blocks, and the last 8 bytes are not
    // touched.
    const std::uint64_t blocks = count / static_cast<std::uint64_t>(blockSize_);
    // Returns before either pointer is used, so an empty buffer's null data pointer does no harm.
    if (blocks == 0) {
        return true;
    }
    if (mode == CBC) {
        encryptCbc(in, result, blocks);
    } else if (mode == CFB) {
        encryptCfb(in, result, blocks);
    } else if (hardware_) {
        aes_hardware::encryptEcb(hardwareEncryptKeys_, rounds_, in, result, blocks);
    } else {
        const auto size = static_cast<std::size_t>(blockSize_);
        // ECB blocks are independent, so chain_ keeps its value for a later CBC or CFB call.
        for (std::uint64_t b = 0; b < blocks; ++b) {
            tableEncrypt(in + b * size, result + b * size);
        }
    }
    return true;
}

bool CRijndael::Decrypt(const std::uint8_t* in, std::uint8_t* result, std::uint64_t count, int mode)
{
    if (!keyed_ || mode < ECB || mode > CFB) {
        return false;
    }
    if (mode != CFB) {
        prepareDecryptKeys(); // CFB deciphers with the enciphering direction
    }
    const std::uint64_t blocks = count / static_cast<std::uint64_t>(blockSize_);
    if (blocks == 0) {
        return true;
    }
    if (mode == CBC) {
        decryptCbc(in, result, blocks);
    } else if (mode == CFB) {
        decryptCfb(in, result, blocks);
    } else if (hardware_) {
        aes_hardware::decryptEcb(hardwareDecryptKeys_, rounds_, in, result, blocks);
    } else {
        const auto size = static_cast<std::size_t>(blockSize_);
        // Uses the keys prepared above and, as in Encrypt, leaves chain_ alone.
        for (std::uint64_t b = 0; b < blocks; ++b) {
            tableDecrypt(in + b * size, result + b * size);
        }
    }
    return true;
}
