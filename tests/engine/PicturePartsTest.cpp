#include "engine/render/PictureParts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// A 16 x 16 opaque picture.
struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(16 * 16, 0xff204060u);
    PictureParts parts { pixels.data(), 16, 16, 16 };

    bool kept(int width, std::uint64_t frame)
    {
        return parts.scaledPart(0, 0, 16, 16, width, width, frame) != nullptr;
    }
};

TEST(PictureParts, AStretchedSizeIsKeptOnlyWhenAskedForInFramesInARow)
{
    struct Ask {
        std::uint64_t frame;
        bool kept;
    };
    struct Case {
        const char* what;
        std::vector<Ask> asks;
    };
    const Case cases[] = {
        { "a panel's side, every frame", { { 1, false }, { 2, true }, { 3, true } } },
        { "every other frame, until two in a row",
            { { 1, false }, { 3, false }, { 5, false }, { 6, true } } },
    };
    for (const Case& c : cases) {
        Picture picture;
        for (const Ask& ask : c.asks) {
            EXPECT_EQ(picture.kept(40, ask.frame), ask.kept) << c.what << ", frame " << ask.frame;
        }
    }
}

// A size a screen prepares ahead is kept at once, even by a picture that keeps none of the sizes
// its frames meet.
TEST(PictureParts, ASizePreparedAheadIsKeptAtOnceEvenByAPictureThatKeepsNoneItMeets)
{
    Picture picture;
    ASSERT_NE(picture.parts.keptScaledPart(0, 0, 16, 16, 40, 40), nullptr);
    EXPECT_TRUE(picture.kept(40, 7));
    Picture digits;
    digits.parts.setKeepsScaledParts(false);
    EXPECT_FALSE(digits.kept(30, 1));
    EXPECT_FALSE(digits.kept(30, 2));
    ASSERT_NE(digits.parts.keptScaledPart(0, 0, 16, 16, 40, 40), nullptr);
    EXPECT_TRUE(digits.kept(40, 9));
}

TEST(PictureParts, AZoomPassingThroughSizesKeepsNoneOfThemHoweverOftenItRuns)
{
    // A ball growing from 8 to 40 pixels, one size per frame, again and again as each number is called.
    Picture picture;
    std::uint64_t frame = 0;
    int kept = 0;
    for (int ball = 0; ball < 20; ++ball) {
        for (int width = 8; width <= 40; ++width) {
            kept += picture.kept(width, ++frame) ? 1 : 0;
        }
    }
    EXPECT_EQ(kept, 0);
    // The last size then stays on screen: kept from its second frame.
    EXPECT_TRUE(picture.kept(40, ++frame));
}

} // namespace
