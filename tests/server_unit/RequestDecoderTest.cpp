/*
 * Checks the server's decoding of a request parameter against payload, which packs fields the way
 * a client does: Base64 first, then the cipher. The decoder built here takes its key and IV from
 * the game's settings, so a good parameter comes back as its field text, while a damaged one
 * yields no text and a fixed reason.
 */
#include "server/requests/RequestDecoder.h"
#include "server/requests/EncryptUtilPayloadCipher.h"

#include "PellamorSettings.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

namespace {

std::string payload(const std::string& fields)
{
    return EncryptUtil::Encrypt(EncryptUtil::base64_encode(fields));
}

RequestDecoder decoder(std::size_t limit = 100 * 1024)
{
    return RequestDecoder(std::make_shared<EncryptUtilPayloadCipher>(
                              pellamor::settings::kCipherKey, pellamor::settings::kCipherIv),
        limit);
}

} // namespace

TEST(RequestDecoder, RecoversTheFieldTextOfAGameRequest)
{
    for (const std::string& fields : std::vector<std::string> {
             "7::2::3::1.3.3", "a", "exactly-16-chars", std::string(300, 'x') + "::y" }) {
        RequestDecoder::Result result = decoder().decode(payload(fields));
        ASSERT_TRUE(result.text) << result.error;
        EXPECT_EQ(*result.text, fields);
    }
}

TEST(RequestDecoder, RefusesWhatTheGameCannotHaveSent)
{
    std::string good = payload("1::2");
    std::string lower = good;
    lower[0] = 'a'; // the game writes upper-case digits only
    struct Case {
        std::string parameter;
        const char* reason;
    };
    // The last entry is 102432 valid digits against a limit of 102400, so its length is what gets
    // it refused. Dropping two digits from a good parameter removes one whole byte and leaves a
    // broken cipher block.
    const Case cases[] = {
        { "", "missing parameter" },
        { good.substr(0, good.size() - 2), "bad cipher length" },
        { lower, "bad hexadecimal" },
        { std::string(32, 'G'), "bad hexadecimal" },
        { EncryptUtil::Encrypt("not*base64!"), "bad base64" },
        { EncryptUtil::Encrypt("QQ="), "bad base64" }, // wrong length
        { EncryptUtil::Encrypt("QQ=A"), "bad base64" }, // padding in the middle
        { EncryptUtil::Encrypt(EncryptUtil::base64_encode(std::string("a\0b", 3))), "zero byte in fields" },
        { std::string(100 * 1024 + 32, 'A'), "parameter too long" },
    };
    for (const Case& c : cases) {
        RequestDecoder::Result result = decoder().decode(c.parameter);
        EXPECT_FALSE(result.text) << c.reason;
        EXPECT_EQ(result.error, c.reason);
    }
}

TEST(RequestDecoder, OtherKeyGivesNoFields)
{
    std::string other
        = EncryptUtil::Encrypt(EncryptUtil::base64_encode("1::2"), "0123456789abcdef", "fedcba9876543210");
    // No reason is checked, since the wrong key yields arbitrary bytes and which check they fail
    // first depends on those bytes.
    EXPECT_FALSE(decoder().decode(other).text);
}
