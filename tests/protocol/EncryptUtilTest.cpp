/*
 * Checks the text encipherment and the hex, Base64 and URL helpers of EncryptUtil. Expected cipher
 * texts are not stored but computed with OpenSSL by two reference functions, using the key and
 * chain block from the settings unless a test passes its own. Encrypt turns a text into upper-case
 * hex, and Decrypt reads the hex back and stops at the first zero byte. The texts for the round
 * trips therefore contain no zero bytes. The remaining tests compare with fixed answers.
 */
#include "protocol/EncryptUtil.h"

#include "CipherTestSupport.h"
#include "PellamorSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace cipher_test;

namespace {

// The OpenSSL helper hands over bare pointers without lengths, so key and chain block must both
// have the 16 bytes that AES-128-CBC reads.
const Bytes kKey = bytesOf(pellamor::settings::kCipherKey);
const Bytes kIv = bytesOf(pellamor::settings::kCipherIv);

// What the server must compute: AES-128-CBC of the text zero-padded to whole blocks, in upper-case hex.
std::string referencePayload(const std::string& text, const Bytes& key = kKey, const Bytes& iv = kIv)
{
    Bytes padded = bytesOf(text);
    // Rounds up without adding a block to a text that already fits: 0 stays 0, 1 and 16 give 16,
    // 17 gives 32.
    padded.resize((padded.size() + 15) / 16 * 16, 0);
    return toHex(openssl(EVP_aes_128_cbc(), key, iv, padded));
}

// Deciphered bytes up to the first zero, as Decrypt returns them.
std::string referencePlain(const Bytes& cipherBytes)
{
    const Bytes plain = openssl(EVP_aes_128_cbc(), kKey, kIv, cipherBytes, false);
    // A text that fills its blocks exactly has no padding zero; find then returns the end and the
    // whole text is kept.
    return std::string(plain.begin(), std::find(plain.begin(), plain.end(), 0));
}

TEST(EncryptUtilTest, EncryptIsAes128CbcOfTheZeroPaddedText)
{
    // The lengths lie on and next to block borders. A zero in the text would make Decrypt stop
    // early, hence the + 1 below.
    for (const std::size_t length : { 0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u }) {
        std::string text(length, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            text[i] = static_cast<char>((i * 131 + length) % 255 + 1); // every byte value but zero
        }
        SCOPED_TRACE(length);
        const std::string hex = EncryptUtil::Encrypt(text);
        // Two hex digits a byte: 17 characters fill two blocks, which makes 64 digits.
        EXPECT_EQ(hex.size(), (length + 15) / 16 * 32);
        EXPECT_EQ(hex, referencePayload(text));
        EXPECT_EQ(EncryptUtil::Encrypt(text), hex); // every call starts from the initial chain block
        EXPECT_EQ(EncryptUtil::Decrypt(hex), text);
    }
}

TEST(EncryptUtilTest, ExplicitKeyAndChainBlockAreUsed)
{
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    const std::string text = "MTIzOjpndWVzdDo6YW5kcm9pZA==";
    const std::string hex = EncryptUtil::Encrypt(text, key, iv);
    EXPECT_EQ(hex, referencePayload(text, bytesOf(key), bytesOf(iv)));
    // Shows that the arguments replace the default key and chain block instead of being ignored.
    EXPECT_NE(hex, EncryptUtil::Encrypt(text));
    EXPECT_EQ(EncryptUtil::Decrypt(hex, key, iv), text);
    // A key or chain block of the wrong length must not silently encipher with something else.
    EXPECT_EQ(EncryptUtil::Encrypt(text, "short", iv), "");
    // The first 16 characters are the right chain block, so it is the length alone that gets this
    // call refused.
    EXPECT_EQ(EncryptUtil::Decrypt(hex, key, iv + "x"), "");
}

// Digits are "0"-"9" and "A"-"F" only: a bad first digit makes the byte 0, a bad second digit leaves
// the first digit's value; the text is zero-extended to whole blocks.
TEST(EncryptUtilTest, DecryptReadsBadHexAsZeroOrFirstDigit)
{
    // A bad second digit leaves the first one unshifted: "1a" is read as 0x01, not 0x10. A bad
    // first digit clears the byte whatever follows, so "ab" is 0x00.
    const struct {
        std::string hex;
        const char* bytes; // what the digits must be read as before deciphering
    } cases[] = {
        { "0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF" },
        { "0123456789abcdef0123456789ABCDEF", "01234567890000000123456789ABCDEF" },
        { "1a2b3c4d5e6f7G8Z90123456789ABCDE", "010203040506070890123456789ABCDE" },
        { "0123456789ABCDEF0123456789ABCDE", "0123456789ABCDEF0123456789ABCD0E" }, // odd: "E" + missing
        { "0123456789ABCDEF0123456789ABCDEF77",
            "0123456789ABCDEF0123456789ABCDEF770000000000000000000000"
            "0000000000" },
        { "F", "0F000000000000000000000000000000" },
        { "  -+zz..GGgg!!\xff\xfe..0123456789", "0000000000000000000123456789" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        Bytes expected = fromHex(c.bytes);
        // Blocks are counted from the digits: 34 digits give (34 + 31) / 32 * 16 = 32 bytes, and a
        // single digit gives 16.
        expected.resize((c.hex.size() + 31) / 32 * 16, 0);
        EXPECT_EQ(EncryptUtil::Decrypt(c.hex), referencePlain(expected));
    }
    EXPECT_EQ(EncryptUtil::Decrypt(""), "");

    const std::string payload = EncryptUtil::Encrypt("Zm9vOjpiYXI=");
    std::string lower = payload;
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(EncryptUtil::Decrypt(lower), "Zm9vOjpiYXI=");
}

TEST(EncryptUtilTest, Base64MatchesRfc4648BothWays)
{
    // The lengths 0 to 6 go through each remainder modulo three, and so through two, one and no
    // padding signs.
    const std::pair<const char*, const char*> vectors[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(EncryptUtil::base64_encode(plain), encoded);
        EXPECT_EQ(EncryptUtil::base64_decode(encoded), plain);
    }
    // Bytes above 0x7F must not be sign-extended. FF FE 80 splits into the six-bit values 63, 63,
    // 58 and 0, which are "//6A".
    EXPECT_EQ(EncryptUtil::base64_encode("\xff\xfe\x80"), "//6A");
    // Line breaks and blanks are skipped, even in the middle of a group of four.
    EXPECT_EQ(EncryptUtil::base64_decode("Zm9v\r\nYm Fy"), "foobar");
}

TEST(EncryptUtilTest, Base64DecodeKeepsAtMost1000BytesAndStopsAtZero)
{
    // Longer data is cut off, not refused: 1500 bytes go in and the first 1000 come out.
    const std::string encoded = EncryptUtil::base64_encode(std::string(1500, 'x'));
    EXPECT_EQ(EncryptUtil::base64_decode(encoded), std::string(1000, 'x'));
    // The explicit length 5 keeps the zero inside the string, so "cd" is encoded too and it is the
    // decoder that drops it.
    EXPECT_EQ(EncryptUtil::base64_decode(EncryptUtil::base64_encode(std::string("ab\0cd", 5))), "ab");
}

TEST(EncryptUtilTest, UrlencodeKeepsUnreservedCharacters)
{
    // A blank becomes "+", so a real plus sign has to be escaped. Escapes use lower-case hex and
    // work byte by byte, so a UTF-8 character gives several.
    const std::pair<std::string, std::string> cases[] = {
        { "", "" },
        { "AZaz09!'()*-._~", "AZaz09!'()*-._~" },
        { "Galaxy S8 +", "Galaxy+S8+%2b" },
        { "a/b?c=d&e%", "a%2fb%3fc%3dd%26e%25" },
        { "\xc3\xa9\x7f", "%c3%a9%7f" },
        { std::string("\0\n", 2), "%00%0a" },
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(EncryptUtil::urlencode(plain), encoded);
    }
}

TEST(EncryptUtilTest, HexHelpers)
{
    // Filled with 'x', so the closing zero can only come from Char2Hex.
    char two[3] = { 'x', 'x', 'x' };
    EncryptUtil::Char2Hex(0xAF, two);
    EXPECT_STREQ(two, "AF");

    const std::pair<const char*, unsigned char> pairs[]
        = { { "7F", 0x7F }, { "0a", 0x00 }, { "a0", 0 }, { "Cz", 0x0C }, { "G1", 0 }, { "9\0", 9 } };
    for (const auto& [digits, value] : pairs) {
        // Starts at a value no case expects, so a result of 0 proves that the byte was written.
        unsigned char byte = 0xEE;
        EncryptUtil::Hex2Char(digits, byte);
        EXPECT_EQ(byte, value) << digits;
    }

    // CharStr2HexStr appends to the text already in the buffer, so "01" stays in front and out + 2
    // skips it on the way back. Both calls count bytes, not digits.
    char out[16] = "01";
    const unsigned char bytes[] = { 0x00, 0x9C, 0xFF };
    EncryptUtil::CharStr2HexStr(bytes, out, 3);
    EXPECT_STREQ(out, "01009CFF");
    unsigned char back[3] = {};
    EncryptUtil::HexStr2CharStr(out + 2, back, 3);
    EXPECT_EQ(0, std::memcmp(back, bytes, 3));

    unsigned char high = 0, low = 0;
    // hexchar gives lower-case digits, where Char2Hex gives upper-case ones.
    hexchar(0xC3, high, low);
    EXPECT_EQ(high, 'c');
    EXPECT_EQ(low, '3');
}

} // namespace
