/*
 * Checks that a text splits at "::" into exactly the expected number of fields, and that integers
 * are read strictly, from tables of good and refused inputs.
 */
#include "server/game/FieldSplitter.h"

#include <gtest/gtest.h>

TEST(FieldSplitter, SplitsExactlyTheExpectedNumberOfFields)
{
    struct Case {
        const char* text;
        std::size_t count;
        std::vector<std::string> fields; // empty: refused
    };
    const Case cases[] = {
        { "7::2::3::1.3.3", 4, { "7", "2", "3", "1.3.3" } },
        { "a::::c", 3, { "a", "", "c" } },
        { "a::b::c::d::e::", 6, { "a", "b", "c", "d", "e", "" } }, // the restore format ends in "::"
        { "", 1, { "" } },
        { "a::b", 3, {} },
        { "a::b::c::d", 3, {} },
        { "a:b", 2, {} },
        { "a:::b", 2, { "a", ":b" } },
    };
    for (const Case& c : cases) {
        auto fields = FieldSplitter::split(c.text, c.count);
        // An empty list can stand for a refusal because a successful split yields at least one
        // field: even the text "" gives { "" }.
        if (c.fields.empty()) {
            EXPECT_FALSE(fields) << c.text;
        } else {
            ASSERT_TRUE(fields) << c.text;
            EXPECT_EQ(*fields, c.fields) << c.text;
        }
    }
}

TEST(FieldSplitter, ReadsOnlyPlainDecimalIntegers)
{
    EXPECT_EQ(FieldSplitter::parseInt("42"), 42);
    EXPECT_EQ(FieldSplitter::parseInt("-17"), -17);
    EXPECT_EQ(FieldSplitter::parseInt("2147483647"), 2147483647);
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    EXPECT_EQ(FieldSplitter::parseInt("-2147483648"), -2147483647 - 1);
    for (const char* bad : { "", "+1", " 1", "1 ", "1a", "0x10", "2147483648", "1.0", "--1", "1e3", "'1'" }) {
        EXPECT_FALSE(FieldSplitter::parseInt(bad)) << bad;
    }
    EXPECT_EQ(FieldSplitter::parseInt64("1700000000123"), 1700000000123);
    EXPECT_FALSE(FieldSplitter::parseInt64("17000000001x"));
}
