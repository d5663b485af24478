/*
 * Checks which part of a picture a NineSliceSprite stretches and how its content size relates to
 * the picture's. Both tests load the same 127 by 70 picture from a temporary directory.
 */
#include "engine/render/NineSliceSprite.h"
#include "engine/render/TextureCache.h"

#include "TestPictures.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NineSliceSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enginetest::writeSolidPng(dir_.file("panel.png"), 127, 70, 0xFFFFFFFF));
    }
    // The cache is shared between tests, so it is emptied before the next one writes its own
    // picture.
    void TearDown() override { TextureCache::shared().clear(); }

    enginetest::TestTempDirectory dir_;
};

TEST_F(NineSliceSpriteTest, CapInsetsAreTheCentreSliceClampedToThePicture)
{
    struct Case {
        Rect given;
        Rect used;
    };
    // The third slice is cut to what is left of the picture: 127 - 100 = 27 wide and 70 - 50 = 20
    // high. In the last, the negative origin moves to 0 and the size stays 20, where an
    // intersection would leave 15.
    const Case cases[] = {
        { Rect(60, 0, 7, 70), Rect(60, 0, 7, 70) }, // title plate: centre column, full height
        { Rect(), Rect(127 / 3.0f, 70 / 3.0f, 127 / 3.0f, 70 / 3.0f) }, // none given: the middle third
        { Rect(100, 50, 379, 104), Rect(100, 50, 27, 20) }, // reaching past the picture: cut at its edge
        { Rect(-5, -5, 20, 20), Rect(0, 0, 20, 20) },
    };
    for (const Case& c : cases) {
        auto panel = NineSliceSprite::createFromFile(dir_.file("panel.png"), c.given);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->effectiveCentreSlice(), c.used);
    }
}

TEST_F(NineSliceSpriteTest, ThePreferredSizeIsTheContentSize)
{
    auto panel = NineSliceSprite::createFromFile(dir_.file("panel.png"), Rect(60, 0, 7, 70));
    EXPECT_EQ(panel->getContentSize(), Size(127, 70));
    EXPECT_EQ(panel->getPictureSize(), Size(127, 70));
    panel->setContentSize(Size(500, 60));
    EXPECT_EQ(panel->getContentSize(), Size(500, 60));
    EXPECT_EQ(panel->getPictureSize(), Size(127, 70));
    // Centred anchor: the panel is placed by its middle.
    panel->setPosition(470, 423);
    // 470 - 500 / 2 = 220 and 423 - 60 / 2 = 393.
    EXPECT_EQ(panel->getBoundingBox(), Rect(220, 393, 500, 60));
}

} // namespace
