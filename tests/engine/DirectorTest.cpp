#include "engine/actions/CallAction.h"
#include "engine/actions/FadeTransition.h"
#include "engine/actions/RepeatForever.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A scene that logs its lifecycle and its destruction.
class ProbeScene : public Scene {
public:
    // Gives null when init() fails. The scene keeps the bare log pointer, so the log must outlive
    // the last reference to the scene.
    static RefPtr<ProbeScene> make(std::string label, std::vector<std::string>* log)
    {
        RefPtr<ProbeScene> scene(new ProbeScene());
        scene->label_ = std::move(label);
        scene->log_ = log;
        return scene->init() ? scene : nullptr;
    }
    // Writes to the log during destruction, which is why each test declares its log before the
    // driver that may still hold the scene.
    ~ProbeScene() override { log_->push_back("released " + label_); }
    void onEnter() override
    {
        // Logs before calling the base class, so whatever the base call sets off appears later in
        // the log.
        log_->push_back("enter " + label_);
        Scene::onEnter();
    }
    void onEnterFinished() override
    {
        log_->push_back("ready " + label_);
        Scene::onEnterFinished();
    }
    void onExit() override
    {
        log_->push_back("exit " + label_);
        Scene::onExit();
    }

private:
    std::string label_;
    std::vector<std::string>* log_ = nullptr;
};

TEST(DirectorView, NoBorderFitGivesVisibleSizeAndOrigin)
{
    struct Case {
        Size frame, design;
        Size visible;
        Vec2 origin;
    };
    // The larger of the two frame/design ratios is the scale. For 2400x1080 on 1280x640 that is
    // max(1.875, 1.6875) = 1.875, so 1080 / 1.875 = 576 units of height are visible and (640 -
    // 576) / 2 = 32 are cut off at the bottom. For 1024x768 on 1136x640 it is 1.2, which cuts the
    // width to 853.333 and moves the origin to x = 141.333.
    const Case cases[] = {
        { { 1136, 640 }, { 1136, 640 }, { 1136, 640 }, { 0, 0 } },
        { { 2400, 1200 }, { 1280, 640 }, { 1280, 640 }, { 0, 0 } },
        { { 2400, 1080 }, { 1280, 640 }, { 1280, 576 }, { 0, 32 } },
        { { 1024, 768 }, { 1136, 640 }, { 853.333f, 640 }, { 141.333f, 0 } },
    };
    for (const Case& c : cases) {
        HeadlessDriver driver(c.frame, c.design);
        Director& d = driver.director();
        EXPECT_NEAR(d.getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(d.getVisibleSize().height, c.visible.height, 1e-2);
        EXPECT_NEAR(d.getVisibleOrigin().x, c.origin.x, 1e-2);
        EXPECT_NEAR(d.getVisibleOrigin().y, c.origin.y, 1e-2);
        // Until one is set, the safe area equals the visible rectangle.
        EXPECT_EQ(d.getSafeArea(), Rect(d.getVisibleOrigin(), d.getVisibleSize()));
        // The centre of the design maps to the centre of the frame and back.
        Vec2 centre(c.design.width / 2, c.design.height / 2);
        Vec2 pixel = d.getDesignToFrameTransform().apply(centre);
        EXPECT_NEAR(pixel.x, c.frame.width / 2, 1e-2);
        EXPECT_NEAR(pixel.y, c.frame.height / 2, 1e-2);
        // Frame y grows downwards and design y upwards, so the frame's full height maps to the
        // lowest visible y. The centre check above could not notice a missing flip.
        EXPECT_NEAR(d.convertFramePointToDesign({ 0, c.frame.height }).y, c.origin.y, 1e-2)
            << "bottom-left pixel";
    }
    HeadlessDriver driver;
    driver.director().setSafeArea(Rect(44, 0, 1048, 640));
    EXPECT_EQ(driver.director().getSafeArea(), Rect(44, 0, 1048, 640));
}

TEST(DirectorScenes, ReplacingAtOnceReleasesTheOldSceneBeforeTheNextFrame)
{
    std::vector<std::string> log;
    {
        HeadlessDriver driver;
        // The first scene is entered at once, without waiting for a frame, unlike the replacement
        // below.
        driver.runScene(ProbeScene::make("a", &log));
        driver.director().replaceScene(ProbeScene::make("b", &log));
        EXPECT_EQ(log, (std::vector<std::string> { "enter a", "ready a" }))
            << "the switch waits for the frame";
        driver.advanceFrames(1);
        EXPECT_EQ(log,
            (std::vector<std::string> {
                "enter a", "ready a", "exit a", "released a", "enter b", "ready b" }));
        // Leaves only what the driver's destructor causes at the end of this block.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string> { "exit b", "released b" })) << "the driver ends the run";
}

TEST(DirectorScenes, FadeThroughBlackSwapsScenesAtTheEnd)
{
    std::vector<std::string> log;
    HeadlessDriver driver;
    driver.runScene(ProbeScene::make("lobby", &log));
    int outgoingTicks = 0;
    driver.scene()->schedule([&](float) { ++outgoingTicks; }, "tick");
    // Drops the lobby's own enter and ready entries.
    log.clear();

    driver.director().replaceScene(FadeTransition::create(0.5f, ProbeScene::make("cards", &log)));
    driver.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string> { "enter cards" }));
    EXPECT_TRUE(driver.director().isInTransition());
    EXPECT_FALSE(driver.tap(Vec2(10, 10))) << "touches are ignored during the fade";

    // One frame has already run, so 14 more make 15 frames, or 0.25 s: the middle of the 0.5 s
    // fade.
    driver.advance(0.25 - 1.0 / 60.0);
    EXPECT_NEAR(driver.renderer().lastFill.a, 255, 1) << "fully black half-way";
    EXPECT_EQ(driver.renderer().lastFill.r, 0);
    EXPECT_EQ(outgoingTicks, 15) << "the outgoing scene runs until the swap";

    // Another 14 frames bring the total to 29, one short of the 30 that the fade lasts.
    driver.advance(0.25 - 1.0 / 60.0);
    EXPECT_TRUE(driver.director().isInTransition());
    driver.advanceFrames(1);
    // The lobby's own timer held it until the end of that frame.
    EXPECT_EQ(
        log, (std::vector<std::string> { "enter cards", "exit lobby", "ready cards", "released lobby" }));
    EXPECT_FALSE(driver.director().isInTransition());
    EXPECT_EQ(driver.renderer().fillsThisFrame, 0u);
    driver.advance(1);
    EXPECT_EQ(outgoingTicks, 29) << "the swap in frame 30 comes before that frame's per-frame timers";
}

TEST(DirectorLoop, FrameRunsPumpsThenTimersThenActionsAndStopsWhenPaused)
{
    HeadlessDriver driver;
    driver.runScene(Scene::create());
    std::vector<std::string> order;
    int pump = driver.director().addFramePump([&] { order.push_back("pump"); });
    driver.scene()->schedule([&](float) { order.push_back("timer"); }, "timer");
    // The call action finishes immediately, so repeating it forever yields one call per frame and
    // not an endless loop within one.
    driver.scene()->runAction(RepeatForever::create(CallAction::create([&] { order.push_back("action"); })));
    driver.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string> { "pump", "timer", "action" }));

    driver.director().pauseLoop();
    driver.advance(1);
    // A whole second passes while paused, yet neither the three entries nor the frame count of 1
    // changes.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(driver.director().getFrameCount(), 1u);
    driver.director().resumeLoop();

    int selfRemoving = 0;
    // Declared ahead of the pump and captured by reference, because addFramePump returns the id
    // only after the lambda has been built.
    int id = 0;
    id = driver.director().addFramePump([&] {
        ++selfRemoving;
        driver.director().removeFramePump(id);
    });
    // With the first pump removed, the three frames below must leave its count at the one call
    // from the first frame.
    driver.director().removeFramePump(pump);
    driver.advanceFrames(3);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "pump"), 1);
}

TEST(DirectorLoop, EndReleasesTheRunningSceneAndStopsTheLoop)
{
    std::vector<std::string> log;
    HeadlessDriver driver;
    driver.runScene(ProbeScene::make("game", &log));
    driver.director().end();
    // No frame is advanced between end() and this check, so the scene must exit and be released
    // inside the call itself.
    EXPECT_EQ(log, (std::vector<std::string> { "enter game", "ready game", "exit game", "released game" }));
    EXPECT_TRUE(driver.director().isEnded());
    driver.advance(1);
    EXPECT_EQ(driver.director().getFrameCount(), 0u);
}

} // namespace
