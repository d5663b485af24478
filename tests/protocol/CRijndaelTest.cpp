/*
 * Checks the block cipher against published AES answers, against OpenSSL and against itself. The
 * parameterised tests take a cipher from the fixture, key it through one helper and then encipher
 * and decipher with it. MakeKey stores a starting chain block, the mode calls move the chain
 * forward as they go, and ResetChain brings the starting block back. That is why a test that turns
 * from one direction to the other, or repeats a message, resets the chain first. The last test
 * stands apart and covers refused parameters and use without a key.
 */
#include "protocol/CRijndael.h"

#include "CipherTestSupport.h"

#include <gtest/gtest.h>

using namespace cipher_test;

namespace {

// Every test runs on the lookup tables and on the automatic choice (the AES instructions where the
// processor has them), so both paths must give the same answers.
class CRijndaelTest : public ::testing::TestWithParam<CRijndael::Implementation> {
protected:
    // GoogleTest builds a new fixture for each test and parameter, so no key or chain state passes
    // from one test to the next.
    CRijndael cipher { GetParam() };

    // The length of chain is not passed on, so the caller must supply at least blockSize bytes. A
    // failed ASSERT here leaves only this helper: the test is marked as failed but its next lines
    // still run.
    void key(const Bytes& key, const Bytes& chain, int blockSize = 16)
    {
        ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), static_cast<int>(key.size()), blockSize));
    }
};

// The third argument names the two variants, so a failure shows which path gave the wrong answer.
INSTANTIATE_TEST_SUITE_P(Paths, CRijndaelTest,
    ::testing::Values(CRijndael::Implementation::Table, CRijndael::Implementation::Automatic),
    [](const auto& info) { return info.param == CRijndael::Implementation::Table ? "Table" : "Automatic"; });

// 32 bytes cover the largest block the tests use; with 16-byte blocks the rest is spare.
const Bytes kZeroChain(32, 0);

// The cipher is keyed twice on purpose: the choice of path has to be made anew by each MakeKey.
// The AES instructions work on 16-byte blocks, so a second key with 32-byte blocks must switch
// back to the tables even where the first one used the hardware.
TEST_P(CRijndaelTest, PicksTheAesInstructionsOnlyWhenAllowedAndPresent)
{
    key(Bytes(16, 1), kZeroChain);
    const bool expected
        = GetParam() == CRijndael::Implementation::Automatic && CRijndael::hardwareAesAvailable();
    EXPECT_EQ(cipher.usesHardwareAes(), expected);
    key(Bytes(16, 1), kZeroChain, 32);
    EXPECT_FALSE(cipher.usesHardwareAes());
}

// FIPS-197 appendix C: AES-128, AES-192 and AES-256 of one block.
TEST_P(CRijndaelTest, MatchesFips197KnownAnswers)
{
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    const struct {
        const char* key;
        const char* cipher;
        int rounds;
    } cases[] = {
        { "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 10 },
        { "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191", 12 },
        { "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "8ea2b7ca516745bfeafc49904b496089", 14 },
    };
    // The two pairs of block functions are crossed: what EncryptBlock produces goes to
    // DefDecryptBlock, and what DefEncryptBlock produces goes to DecryptBlock. Each result is also
    // compared with a fixed answer, so two functions that are wrong in matching ways cannot hide
    // each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        key(fromHex(c.key), kZeroChain);
        EXPECT_EQ(cipher.rounds(), c.rounds);
        Bytes out(16), back(16);
        ASSERT_TRUE(cipher.EncryptBlock(plain.data(), out.data()));
        EXPECT_EQ(out, fromHex(c.cipher));
        ASSERT_TRUE(cipher.DefDecryptBlock(out.data(), back.data()));
        EXPECT_EQ(back, plain);
        ASSERT_TRUE(cipher.DefEncryptBlock(plain.data(), out.data()));
        EXPECT_EQ(out, fromHex(c.cipher));
        ASSERT_TRUE(cipher.DecryptBlock(out.data(), back.data()));
        EXPECT_EQ(back, plain);
    }
}

// NIST SP 800-38A F.2.1 to F.2.6: CBC with AES-128, -192 and -256, both directions.
TEST_P(CRijndaelTest, MatchesSp80038aCbcVectors)
{
    const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    // Four blocks, so the chain is carried across three block borders.
    const Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const struct {
        const char* key;
        const char* cipher;
    } cases[] = {
        { "2b7e151628aed2a6abf7158809cf4f3c",
            "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7" },
        { "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
            "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
            "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd" },
        { "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        key(fromHex(c.key), iv);
        Bytes out(plain.size()), back(plain.size());
        ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), out.size(), CRijndael::CBC));
        EXPECT_EQ(out, fromHex(c.cipher));
        // After enciphering, the CBC chain holds the last cipher block. Deciphering has to start
        // from iv again, or the first plain block would come out wrong.
        cipher.ResetChain();
        ASSERT_TRUE(cipher.Decrypt(out.data(), back.data(), back.size(), CRijndael::CBC));
        EXPECT_EQ(back, plain);
    }
}

// All three modes and key sizes against OpenSSL, on 9 blocks (so the four-at-a-time paths and their
// tails both run), in one call, in two calls that continue the chain, and in place.
TEST_P(CRijndaelTest, ModesMatchOpenSsl)
{
    Bytes plain(9 * 16);
    // 29 is odd, so i * 29 + 7 takes 144 different values modulo 256. No two of the nine blocks
    // are alike, and a block that is swapped or repeated shows up, even in ECB.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>(i * 29 + 7);
    }
    const Bytes iv = fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    for (const std::size_t keyLength : { 16u, 24u, 32u }) {
        // opensslCipher uses the mode as a column index, so ECB, CBC and CFB have to be 0, 1 and 2
        // in this order.
        for (const int mode : { CRijndael::ECB, CRijndael::CBC, CRijndael::CFB }) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << " mode " << mode);
            Bytes keyBytes(keyLength);
            for (std::size_t i = 0; i < keyLength; ++i) {
                keyBytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 11));
            }
            // ECB has no chain, so an empty vector is passed, which the helper turns into a null
            // pointer for OpenSSL.
            const Bytes expected = openssl(
                opensslCipher(keyLength, mode), keyBytes, mode == CRijndael::ECB ? Bytes {} : iv, plain);
            key(keyBytes, iv);

            Bytes out(plain.size());
            ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), out.size(), mode));
            EXPECT_EQ(out, expected);

            cipher.ResetChain();
            Bytes split(plain.size());
            // 48 bytes are three blocks, too few for a group of four; the other 96 are six, a
            // group and a tail of two. The second call must go on from the chain the first one
            // left, so there is no ResetChain between them.
            ASSERT_TRUE(cipher.Encrypt(plain.data(), split.data(), 48, mode));
            ASSERT_TRUE(cipher.Encrypt(plain.data() + 48, split.data() + 48, plain.size() - 48, mode));
            EXPECT_EQ(split, expected);

            cipher.ResetChain();
            // In place, each plain block overwrites the cipher block it came from. CBC and CFB
            // still need that cipher block for the next one, so Decrypt has to keep a copy of it.
            Bytes inPlace = expected;
            ASSERT_TRUE(cipher.Decrypt(inPlace.data(), inPlace.data(), inPlace.size(), mode));
            EXPECT_EQ(inPlace, plain);

            cipher.ResetChain();
            Bytes splitBack(plain.size());
            // Here the split is five blocks and then four, so the second call is one full group
            // without a tail.
            ASSERT_TRUE(cipher.Decrypt(expected.data(), splitBack.data(), 80, mode));
            ASSERT_TRUE(cipher.Decrypt(expected.data() + 80, splitBack.data() + 80, plain.size() - 80, mode));
            EXPECT_EQ(splitBack, plain);
        }
    }
}

// Rijndael's 24 and 32-byte blocks: rounds follow the larger of key and block, and every mode
// deciphers what it enciphered.
TEST_P(CRijndaelTest, WideBlocksRoundTrip)
{
    for (const int blockSize : { 24, 32 }) {
        for (const std::size_t keyLength : { 16u, 24u, 32u }) {
            const Bytes keyBytes(keyLength, static_cast<std::uint8_t>(keyLength + blockSize));
            // Always 32 bytes, enough for both block sizes.
            Bytes chain(32);
            for (std::size_t i = 0; i < chain.size(); ++i) {
                chain[i] = static_cast<std::uint8_t>(i * 3);
            }
            key(keyBytes, chain, blockSize);
            const int larger = std::max(blockSize, static_cast<int>(keyLength));
            // A 16-byte key with 24-byte blocks gives 24 / 4 + 6 = 12 rounds, where AES with the
            // same key has 10.
            EXPECT_EQ(cipher.rounds(), larger / 4 + 6);
            EXPECT_EQ(cipher.blockSize(), blockSize);

            Bytes plain(static_cast<std::size_t>(3 * blockSize));
            for (std::size_t i = 0; i < plain.size(); ++i) {
                plain[i] = static_cast<std::uint8_t>(i);
            }
            for (const int mode : { CRijndael::ECB, CRijndael::CBC, CRijndael::CFB }) {
                SCOPED_TRACE(
                    testing::Message() << "block " << blockSize << " key " << keyLength << " mode " << mode);
                Bytes out(plain.size()), back(plain.size());
                cipher.ResetChain();
                ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), out.size(), mode));
                // Without this check, a cipher that merely copied its input would pass the round
                // trip.
                EXPECT_NE(out, plain);
                cipher.ResetChain();
                ASSERT_TRUE(cipher.Decrypt(out.data(), back.data(), back.size(), mode));
                EXPECT_EQ(back, plain);
            }
            // The chain is not reset before these calls: a single block must come back whatever
            // state the mode calls left behind.
            Bytes block(static_cast<std::size_t>(blockSize)), one(block.size());
            ASSERT_TRUE(cipher.EncryptBlock(plain.data(), block.data()));
            ASSERT_TRUE(cipher.DecryptBlock(block.data(), one.data()));
            EXPECT_EQ(one, Bytes(plain.begin(), plain.begin() + blockSize));
            // The Def functions take 16-byte blocks only and must refuse the wider ones.
            EXPECT_FALSE(cipher.DefEncryptBlock(plain.data(), block.data()));
        }
    }
}

TEST_P(CRijndaelTest, TouchesOnlyWholeBlocks)
{
    key(Bytes(16, 7), kZeroChain);
    // 0xEE marks bytes that were never written. 15 bytes hold no whole block, so the call succeeds
    // and changes nothing; 40 bytes hold two, so the bytes from 32 on keep the mark.
    Bytes out(40, 0xEE);
    const Bytes plain(40, 0x11);
    ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), 15, CRijndael::CBC));
    EXPECT_EQ(out, Bytes(40, 0xEE));
    ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), 40, CRijndael::CBC));
    EXPECT_EQ(Bytes(out.begin() + 32, out.end()), Bytes(8, 0xEE));
}

TEST(CRijndaelMisuseTest, RefusesBadParametersAndUnkeyedUse)
{
    CRijndael cipher;
    Bytes in(32, 1), out(32, 0);
    EXPECT_FALSE(cipher.Encrypt(in.data(), out.data(), 32, CRijndael::CBC));
    EXPECT_FALSE(cipher.DecryptBlock(in.data(), out.data()));
    EXPECT_FALSE(cipher.MakeKey(in.data(), in.data(), 20, 16));
    EXPECT_FALSE(cipher.MakeKey(in.data(), in.data(), 16, 8));
    EXPECT_FALSE(cipher.MakeKey(nullptr, in.data(), 16, 16));
    // None of the refused calls may leave traces: the round count is still 0 and the output still
    // holds its zeros.
    EXPECT_EQ(cipher.rounds(), 0);
    EXPECT_EQ(out, Bytes(32, 0));

    ASSERT_TRUE(cipher.MakeKey(in.data(), in.data(), 16, 16));
    // 3 and -1 lie just outside the mode numbers 0 to 2.
    EXPECT_FALSE(cipher.Encrypt(in.data(), out.data(), 32, 3));
    EXPECT_FALSE(cipher.Decrypt(in.data(), out.data(), 32, -1));
    // A failed re-key leaves the cipher unusable rather than half keyed.
    EXPECT_FALSE(cipher.MakeKey(in.data(), in.data(), 17, 16));
    EXPECT_FALSE(cipher.EncryptBlock(in.data(), out.data()));
}

} // namespace
