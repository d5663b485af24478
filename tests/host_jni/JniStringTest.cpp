/*
 * Checks the conversion between standard UTF-8 and UTF-16, for sound text and for broken input.
 */
#include "hosts/jni/JniString.h"

#include <gtest/gtest.h>

namespace {

TEST(JniString, StandardUtf8CrossesAsUtf16BothWays)
{
    const std::string texts[] = { "", "Tap to play Pellamor!", "🎁Daily Bonus!", "Grüße \u00a0 ü", "a\0b" };
    for (const std::string& text : texts) {
        EXPECT_EQ(JniString::toUtf8(JniString::toUtf16(text)), text);
    }
    // U+1F389 minus 0x10000 is 0xF389: the upper bits 0x3C give D83C, the lower ten bits 0x389
    // give DF89.
    EXPECT_EQ(JniString::toUtf16("🎉"), u"\xD83C\xDF89");
}

TEST(JniString, MalformedInputBecomesReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A broken sequence of several bytes gives one U+FFFD. The "c" is a separate literal because a
    // hex escape would take it as another digit.
    const Case cases[] = {
        { "\xC0\xAF", u"\xFFFD" }, // overlong "/"
        { "\xED\xA0\x80", u"\xFFFD" }, // an encoded surrogate (modified UTF-8)
        { "ab\xE2\x82", u"ab\xFFFD" }, // cut short
        { "\xFF"
          "c",
            u"\xFFFD"
            u"c" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JniString::toUtf16(c.utf8), c.utf16);
    }
    EXPECT_EQ(JniString::toUtf8(u"x\xD83C"), "x\xEF\xBF\xBD") << "a lone surrogate";
}

} // namespace
