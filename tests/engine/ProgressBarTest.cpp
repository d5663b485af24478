/*
 * Checks the progress bar at three levels: the percentage it stores, the rectangle it reports as
 * visible, and the pixels it paints. Each test reads the same red picture, 100 by 20, written to a
 * temporary directory in the fixture's set-up, so one percent is one pixel of width. The shared
 * texture cache is emptied after each test.
 */
#include "engine/ui/ProgressBar.h"
#include "engine/actions/ProgressTo.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"

#include "TestPictures.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enginetest::writeSolidPng(dir_.file("bar.png"), 100, 20, 0xFFFF0000));
    }
    void TearDown() override { TextureCache::shared().clear(); }

    enginetest::TestTempDirectory dir_;
};

TEST_F(ProgressBarTest, PercentageIsClampedAndTheBarGrowsFromTheLeft)
{
    auto bar = ProgressBar::createFromFile(dir_.file("bar.png"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(34);
    EXPECT_EQ(bar->visibleRect(), Rect(0, 0, 34, 20));
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressBarTest, TheProgressActionDrivesIt)
{
    HeadlessDriver driver;
    auto scene = Scene::create();
    driver.runScene(scene);
    auto bar = ProgressBar::createFromFile(dir_.file("bar.png"));
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 68));
    // The action goes from 0 to 68 in one second, so halfway it stands at 34. The second advance
    // brings the total to 1.1 s, past the end, and the value must stop at 68.
    driver.advance(0.5);
    EXPECT_NEAR(bar->getPercentage(), 34, 0.5);
    driver.advance(0.6);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 68);
}

TEST_F(ProgressBarTest, OnlyTheFilledPartIsDrawn)
{
    auto renderer = SdlRenderer::createOffscreen(100, 20);
    auto bar = ProgressBar::createFromFile(dir_.file("bar.png"));
    bar->setAnchor(Vec2());
    bar->setPercentage(50);
    auto draw = [&] {
        // Turns the y-up scene into rows counted from the top: y = 0 goes to row 20 and y = 20 to
        // row 0.
        renderer->beginFrame(
            Size(100, 20), AffineTransform::scaling(1, -1) * AffineTransform::translation(0, -20));
        bar->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
    };
    draw();
    EXPECT_EQ(renderer->pixelAt(10, 10), Rgba(255, 0, 0, 255));
    EXPECT_EQ(renderer->pixelAt(45, 10), Rgba(255, 0, 0, 255));
    EXPECT_EQ(renderer->pixelAt(60, 10), Rgba(0, 0, 0, 255));

    // Radial: a quarter sweeps clockwise from twelve o'clock, so the upper right fills first.
    bar->setKind(ProgressBar::Kind::Radial);
    bar->setPercentage(25);
    draw();
    // Around the centre (50, 10) these points lie upper right, upper left and lower right; only
    // the first is inside the quarter.
    EXPECT_EQ(renderer->pixelAt(75, 5), Rgba(255, 0, 0, 255));
    EXPECT_EQ(renderer->pixelAt(25, 5), Rgba(0, 0, 0, 255));
    EXPECT_EQ(renderer->pixelAt(75, 15), Rgba(0, 0, 0, 255));
}

} // namespace
