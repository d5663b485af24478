#include "engine/actions/Delay.h"
#include "engine/actions/FadeTransition.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/LoopWaker.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Sprite.h"
#include "engine/testing/FrameCountingRenderer.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

using namespace engine;

namespace {

// A still scene of one sprite, drawn by a counting renderer, with still frames skipped.
struct StillStage {
    StillStage()
    {
        driver.director().setRenderer(renderer);
        driver.director().setSkipsStillFrames(true);
        driver.runScene(Scene::create());
        sprite = Sprite::createFromTexture(Texture::createSolid(20, 20, 0xff336699));
        driver.scene()->addChild(sprite);
    }
    // Frames drawn over the next `count` steps.
    int drawnOver(int count)
    {
        const int before = renderer->frames;
        driver.advanceFrames(count);
        return renderer->frames - before;
    }

    HeadlessDriver driver;
    std::shared_ptr<FrameCountingRenderer> renderer = std::make_shared<FrameCountingRenderer>();
    RefPtr<Sprite> sprite;
};

TEST(StillFrames, AFrameLikeTheOneOnScreenIsNotDrawnAndAnyChangeIsDrawnOnce)
{
    StillStage stage;
    EXPECT_EQ(stage.drawnOver(5), 1) << "the first frame is drawn, the four like it are not";
    EXPECT_EQ(stage.driver.director().getSkippedFrameCount(), 4u);

    struct Change {
        const char* what;
        std::function<void(StillStage&)> make;
    };
    const Change changes[] = {
        { "moved",
            [](StillStage& s) {
                s.sprite->setPosition({ 3, 4 });
            } },
        // The same size and colour, but another picture: what is shown may differ although every corner
        // of every triangle is the same.
        { "another picture",
            [](StillStage& s) {
                s.sprite->setFrame(SheetFrame::create("b", Texture::createSolid(20, 20, 0xff336699),
                    Rect(0, 0, 20, 20), false, { 0, 0 }, { 20, 20 }));
            } },
        { "fainter",
            [](StillStage& s) {
                s.sprite->setOpacity(100);
            } },
        { "hidden",
            [](StillStage& s) {
                s.sprite->setVisible(false);
            } },
        { "a redraw asked for",
            [](StillStage& s) {
                s.driver.director().requestRedraw();
            } },
    };
    for (const Change& change : changes) {
        change.make(stage);
        EXPECT_EQ(stage.drawnOver(3), 1) << change.what;
    }
}

TEST(StillFrames, AMovingScreenIsDrawnEveryFrameAndAWatchDoesNotMoveIt)
{
    struct Case {
        const char* what;
        std::function<void(Node&)> start;
        int drawnOfFive;
    };
    const Case cases[] = {
        { "an action, even one that changes nothing",
            [](Node& n) { n.runAction(RepeatForever::create(Delay::create(1))); }, 5 },
        { "a per-frame timer", [](Node& n) { n.schedule([](float) {}, "tick"); }, 5 },
        { "a watch", [](Node& n) { n.scheduleWatch([](float) {}, "look"); }, 0 },
        { "a timer every 2 s", [](Node& n) { n.schedule([](float) {}, "slow", 2.0f); }, 0 },
    };
    for (const Case& c : cases) {
        StillStage stage;
        stage.drawnOver(2);
        c.start(*stage.sprite);
        stage.drawnOver(1);
        EXPECT_EQ(stage.drawnOver(5), c.drawnOfFive) << c.what;
    }
}

TEST(StillFrames, TheHostMaySleepUntilTheNextTimerOnlyWhileNothingMoves)
{
    struct Case {
        const char* what;
        std::function<void(StillStage&)> start;
        std::optional<double> stillFor;
    };
    const Case cases[] = {
        { "nothing waits", [](StillStage&) {}, std::nullopt },
        { "a watch only", [](StillStage& s) { s.sprite->scheduleWatch([](float) {}, "look"); },
            std::nullopt },
        { "a timer in 2.5 s", [](StillStage& s) { s.sprite->scheduleOnce([](float) {}, 2.5f, "later"); },
            2.5 },
        { "a per-frame timer", [](StillStage& s) { s.sprite->schedule([](float) {}, "tick"); }, 0.0 },
        { "a per-frame timer after 1 s",
            [](StillStage& s) { s.sprite->schedule([](float) {}, "tick", 0, kRepeatForever, 1.0f); }, 1.0 },
        { "an action", [](StillStage& s) { s.sprite->runAction(Delay::create(3)); }, 0.0 },
        { "a fade to another scene",
            [](StillStage& s) {
                s.driver.director().replaceScene(FadeTransition::create(1, Scene::create()));
            },
            0.0 },
        { "a redraw asked for", [](StillStage& s) { s.driver.director().requestRedraw(); }, 0.0 },
    };
    for (const Case& c : cases) {
        StillStage stage;
        stage.drawnOver(1);
        c.start(stage);
        const std::optional<double> still = stage.driver.director().stillFor();
        ASSERT_EQ(still.has_value(), c.stillFor.has_value()) << c.what;
        if (still) {
            EXPECT_NEAR(*still, *c.stillFor, 1e-6) << c.what;
        }
    }
}

std::atomic<int> wakes { 0 };

TEST(StillFrames, WorkPostedFromAnotherThreadWakesTheLoop)
{
    wakes = 0;
    LoopWaker::setHandler([] { ++wakes; });
    MainThreadQueue queue;
    std::thread([&] { queue.post([] {}); }).join();
    LoopWaker::setHandler(nullptr);
    queue.post([] {});
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(queue.drain(), 2u);
}

} // namespace
