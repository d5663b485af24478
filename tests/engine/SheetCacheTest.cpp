#include "engine/render/SheetCache.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"

#include "TestLogCapture.h"
#include "TestPictures.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SheetCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 64 x 32 atlas: red on the left half, blue on the right.
        ASSERT_TRUE(enginetest::writePng(dir_.file("Game.pvr.ccz"), 64, 32,
            [](int x, int) -> Uint32 { return x < 32 ? 0xFFFF0000 : 0xFF0000FF; }));
        // The nine numbers of a frame line are x, y, width, height, the rotated flag, two offsets
        // and the source size. The two balls differ in width, 32 against 20, so a sprite's content
        // size tells which one it shows.
        ASSERT_TRUE(FileSystem::writeFile(dir_.file("Game.plist"),
            "pellamor-sheet 1\ntexture Game.pvr.ccz\nsize 64 32\n"
            "frame 0 0 32 32 0 0 0 32 32 ball_1.png\n"
            "frame 32 0 20 32 0 0 0 20 32 ball_2.png\n"));
    }
    void TearDown() override
    {
        SheetCache::shared().clear();
        TextureCache::shared().clear();
    }

    // Being a fixture member, the directory is created before SetUp and removed only after
    // TearDown has emptied the caches.
    enginetest::TestTempDirectory dir_;
};

TEST_F(SheetCacheTest, LoadsFramesByNameAndUnloadsThem)
{
    SheetCache& sheets = SheetCache::shared();
    const std::string sheet = dir_.file("Game.plist");
    ASSERT_TRUE(sheets.loadSheet(sheet));
    EXPECT_TRUE(sheets.isSheetLoaded(sheet));
    EXPECT_EQ(sheets.texturePathOf(sheet), dir_.file("Game.pvr.ccz"));
    ASSERT_TRUE(sheets.find("ball_2.png"));
    EXPECT_EQ(sheets.find("ball_2.png")->getRect(), Rect(32, 0, 20, 32));

    auto sprite = Sprite::createFromFrameName("ball_2.png");
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 32));
    // A sprite switching frames takes the new frame's size; unknown names change nothing.
    EXPECT_TRUE(sprite->setFrameName("ball_1.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    EXPECT_FALSE(sprite->setFrameName("ball_9.png"));
    EXPECT_EQ(sprite->getFrame()->getName(), "ball_1.png");

    ASSERT_TRUE(TextureCache::shared().find(dir_.file("Game.pvr.ccz")));
    // The sprite still shows a frame of this atlas, so the texture cache has to give up its entry
    // even though the texture is in use.
    sheets.unloadSheet(sheet);
    EXPECT_FALSE(sheets.isSheetLoaded(sheet));
    EXPECT_FALSE(sheets.find("ball_1.png"));
    EXPECT_FALSE(TextureCache::shared().find(dir_.file("Game.pvr.ccz"))) << "the atlas goes with its sheet";
    // The sprite keeps its atlas alive.
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getTexture()->pixelWidth(), 64);
}

TEST_F(SheetCacheTest, AFrameAnimationShowsEachFrameInTurn)
{
    ASSERT_TRUE(SheetCache::shared().loadSheet(dir_.file("Game.plist")));
    HeadlessDriver driver;
    auto scene = Scene::create();
    driver.runScene(scene);
    auto sprite = Sprite::createFromFrameName("ball_1.png");
    scene->addChild(sprite);
    // The sequence starts with ball_2.png while the sprite starts on ball_1.png, so the first
    // check can pass only if the animation really changed the frame.
    std::vector<RefPtr<RefCounted>> frames { RefPtr<RefCounted>(
                                                 SheetCache::shared().find("ball_2.png").get()),
        RefPtr<RefCounted>(SheetCache::shared().find("ball_1.png").get()) };
    sprite->runAction(FrameAnimation::create(FrameSequence::create(frames, 0.1f)));
    // At 0.1 seconds a frame, 0.05 falls inside the first frame and the later total of 0.15 inside
    // the second. Both moments keep clear of the switch at 0.1, where rounding could decide the
    // result.
    driver.advance(0.05);
    EXPECT_EQ(sprite->getFrame()->getName(), "ball_2.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 32));
    driver.advance(0.1);
    EXPECT_EQ(sprite->getFrame()->getName(), "ball_1.png");
}

TEST_F(SheetCacheTest, RefusesFramesOutsideTheAtlasAndMissingSheets)
{
    enginetest::TestLogCapture log;
    auto atlas = Texture::createSolid(16, 16, 0xFFFFFFFF);
    SheetCache::FrameEntry inside { "in.png", 0, 0, 16, 16, false, 0, 0, 16, 16 };
    // This frame reaches 8 + 16 = 24 in a texture 16 pixels wide and high. addSheet() still
    // returns true: the bad entry is dropped with one log line and the good one stays usable.
    SheetCache::FrameEntry outside { "out.png", 8, 8, 16, 16, false, 0, 0, 16, 16 };
    EXPECT_TRUE(SheetCache::shared().addSheet("mine.plist", atlas, { inside, outside }));
    EXPECT_TRUE(SheetCache::shared().find("in.png"));
    EXPECT_FALSE(SheetCache::shared().find("out.png"));
    EXPECT_EQ(log.count("out.png"), 1);

    EXPECT_FALSE(SheetCache::shared().loadSheet("images/Pack/Nowhere.plist"));
    // An unknown frame name gives a placeholder sprite, not a null pointer, so the result can be
    // used without a null check.
    auto sprite = Sprite::createFromFrameName("not_in_any_sheet.png");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isPlaceholder());
}

} // namespace
