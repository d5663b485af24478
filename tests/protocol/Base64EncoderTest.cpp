/*
 * Checks the Base64 encoder and decoder against each other and against known text. The encoder is
 * tried through its allocating forms, one giving a raw array and one a unique_ptr, and through
 * strings. The decoder is tried on a caller's buffer with a capacity and through strings.
 */
#include "protocol/Base64Encoder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Base64EncoderTest, AllocatingEncodeReturnsTheSizeItAllocated)
{
    // Seven bytes cover both full groups of three and each kind of remainder.
    const auto* data = reinterpret_cast<const std::uint8_t*>("foobar!");
    for (int length = 0; length <= 7; ++length) {
        char* text = nullptr;
        const int size = Base64Encoder::base64_encode(data, length, text);
        ASSERT_NE(text, nullptr);
        // Every started group of three bytes takes four characters, plus one for the terminator: 7
        // bytes give 9 / 3 * 4 + 1 = 13, and 0 bytes give 1.
        EXPECT_EQ(size, (length + 2) / 3 * 4 + 1);
        EXPECT_EQ(std::strlen(text) + 1, static_cast<std::size_t>(size));
        EXPECT_EQ(std::string(text), Base64Encoder::encodeToString(std::string_view("foobar!", length)));
        // The array from the raw pointer form belongs to the caller.
        delete[] text;
    }
    std::unique_ptr<char[]> owned;
    EXPECT_EQ(Base64Encoder::base64_encode(data, 6, owned), 9);
    EXPECT_STREQ(owned.get(), "Zm9vYmFy");
    // A negative length counts as empty, so only the terminator is allocated.
    EXPECT_EQ(Base64Encoder::base64_encode(data, -5, owned), 1);
    EXPECT_STREQ(owned.get(), "");
}

// The decoder never writes past its capacity, whatever the text.
TEST(Base64EncoderTest, DecodeStopsAtCapacity)
{
    for (int capacity = 0; capacity <= 8; ++capacity) {
        std::uint8_t out[12];
        // The marker value fills the whole buffer and decoding starts two bytes in, so a write on
        // either side of the result would show.
        std::memset(out, 0xEE, sizeof out);
        const int written = Base64Encoder::base64_decode("Zm9vYmFy", out + 2, capacity);
        EXPECT_EQ(written, std::min(capacity, 6));
        EXPECT_EQ(0, std::memcmp(out + 2, "foobar", static_cast<std::size_t>(written)));
        for (int i = 0; i < 12; ++i) {
            if (i < 2 || i >= 2 + written) {
                EXPECT_EQ(out[i], 0xEE) << "capacity " << capacity << " byte " << i;
            }
        }
    }
    std::uint8_t out[4];
    EXPECT_EQ(Base64Encoder::base64_decode(nullptr, out, 4), 0);
}

TEST(Base64EncoderTest, DecodeSkipsForeignCharactersAndShortTails)
{
    // A tail of one character holds too few bits for a byte and is dropped; two give one byte and
    // three give two. An equals sign is skipped like any foreign character and does not end the
    // text. The last literal is split because the 9 would otherwise be read as part of the hex
    // escape.
    const std::pair<const char*, std::string> cases[] = {
        { "Zm9v\r\nYmFy", "foobar" },
        { " Z m 9 v ", "foo" },
        { "Zm=9v", "foo" },
        { "Zm9vY", "foo" },
        { "Zm9vYg", "foob" },
        { "Zm9vYmE", "fooba" },
        { "@#$%^&", "" },
        { "////", "\xff\xff\xff" },
        { "Z\x80m\xff"
          "9v",
            "foo" },
    };
    for (const auto& [text, plain] : cases) {
        std::uint8_t out[16];
        const int written = Base64Encoder::base64_decode(text, out, sizeof out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(written)), plain)
            << text;
        EXPECT_EQ(Base64Encoder::decodeToString(text), plain) << text;
    }
    EXPECT_EQ(Base64Encoder::DecodeMimeBase64['='], -1);
    EXPECT_EQ(Base64Encoder::DecodeMimeBase64['/'], 63);
}

TEST(Base64EncoderTest, EveryByteValueRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // These lengths leave remainders of 2, 0 and 1 when divided by three, so each kind of padding
    // is covered.
    for (std::size_t length : { 254u, 255u, 256u }) {
        const std::string data = all.substr(256 - length);
        EXPECT_EQ(Base64Encoder::decodeToString(Base64Encoder::encodeToString(data)), data);
    }
}

} // namespace
