/*
 * Captures the running scene to a PNG file, loads the file back and checks its size and colours at
 * three frame shapes. A capture without a running scene must return false and log the reason once.
 */
#include "engine/render/Screenshot.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessDriver.h"

#include "TestLogCapture.h"
#include "TestTempDirectory.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The colour of a pixel of a PNG file (origin top left).
Uint32 pixelOf(const Texture& picture, int x, int y)
{
    const SDL_Surface* s = picture.surface();
    // The pitch is in bytes and may include padding, so a quarter of it is the row length in
    // 32-bit pixels.
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(ScreenshotTest, TheRunningSceneIsDrawnAtEveryFrameSize)
{
    enginetest::TestTempDirectory dir;
    struct Case {
        Size frame;
    };
    for (Case c : { Case { { 1136, 640 } }, Case { { 2400, 1080 } }, Case { { 1024, 768 } } }) {
        HeadlessDriver driver(c.frame, Size(1136, 640));
        auto scene = Scene::create();
        // Red on the design's left half.
        scene->addChild(ColorLayer::create(Rgba(255, 0, 0, 255), 568, 640));
        driver.runScene(scene);
        std::string path = dir.file("shot.png");
        ASSERT_TRUE(Screenshot::captureRunningScene(path));
        auto picture = Texture::createFromFile(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getContentSize(), c.frame);
        int midY = static_cast<int>(c.frame.height) / 2;
        // The red layer ends at 568, the middle of the 1136-wide design, which must land on the
        // middle of each frame. At 2400 wide, pixel 1180 is red and pixel 1220 is black.
        EXPECT_EQ(pixelOf(*picture, static_cast<int>(c.frame.width) / 2 - 20, midY), 0xFFFF0000u);
        EXPECT_EQ(pixelOf(*picture, static_cast<int>(c.frame.width) / 2 + 20, midY), 0xFF000000u);
    }
}

TEST(ScreenshotTest, NoSceneIsReported)
{
    enginetest::TestLogCapture log;
    HeadlessDriver driver;
    EXPECT_FALSE(Screenshot::captureRunningScene("/nonexistent/shot.png"));
    EXPECT_EQ(log.count("no running scene"), 1);
}

} // namespace
