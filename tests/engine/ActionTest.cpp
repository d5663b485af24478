/*
 * Runs the engine's actions on a node under a headless driver, whose time moves only when a test
 * advances it, so the results depend on the frame step and not on the machine. Each test calls
 * start for a fresh driver, scene and widget, puts actions on nodes of that scene and then
 * advances frames or seconds. Effects are read from the node itself, while the order and time of
 * callbacks come from record, which logs a label with the Director's clock into a shared list. The
 * tests cover end states, paths on the way, the timing of nested actions, stopping from within a
 * callback, reuse of one action, and how long an action keeps its node alive.
 */
#include "engine/actions/BackOutEase.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A node with the frame and percentage hooks that sprites and progress timers provide.
class Widget : public Node {
public:
    // The optional counter belongs to the test and is raised by the destructor, so it must outlive
    // the widget. Tests use it to see when the last reference goes.
    static RefPtr<Widget> make(int* deaths = nullptr)
    {
        RefPtr<Widget> w(new Widget());
        w->deaths_ = deaths;
        return w;
    }
    ~Widget() override
    {
        if (deaths_) {
            ++*deaths_;
        }
    }
    void setAnimationFrame(const RefPtr<RefCounted>& frame) override
    {
        frame_ = frame;
        // Only the address is noted, for comparison; frame_ alone keeps the current frame alive.
        shown.push_back(frame.get());
    }
    RefPtr<RefCounted> getAnimationFrame() const override { return frame_; }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }

    // Every frame set so far, in order, including one set while preparing a case, so such a case
    // clears the list before its action starts.
    std::vector<RefCounted*> shown;
    // Starts at neither end of the scale, so ProgressTo has to climb from 10 while ProgressFromTo
    // has to disregard this value.
    float percent = 10;

private:
    RefPtr<RefCounted> frame_;
    int* deaths_ = nullptr;
};

// Has no content, because the tests tell frames apart by address alone.
struct Frame : RefCounted { };

class Actions : public ::testing::Test {
protected:
    // Can be called repeatedly in one test: driver, scene and widget are replaced, but calls keeps
    // its entries. The widget stands at (10, 20), and the expected positions in the tests build on
    // that.
    void start(double step = 1.0 / 60.0)
    {
        driver = std::make_unique<HeadlessDriver>(Size { 1136, 640 }, Size {}, step);
        scene = Scene::create();
        driver->runScene(scene);
        widget = Widget::make();
        widget->setPosition(10, 20);
        scene->addChild(widget);
    }
    // The label is captured by value, since the callback fires long after this function has
    // returned. The time is read when it fires, so it is the time of the frame that ran it.
    RefPtr<CallAction> record(std::string label)
    {
        return CallAction::create(
            [this, label] { calls.emplace_back(label, Director::getInstance().getTime()); });
    }

    std::unique_ptr<HeadlessDriver> driver;
    RefPtr<Scene> scene;
    RefPtr<Widget> widget;
    std::vector<std::pair<std::string, double>> calls;
};

// Each case runs alone on a new widget at 60 frames a second, so the expected count is the
// duration times 60: 0.5 s gives 30 frames and 0.3 s gives 18. One frame more or less is a
// failure.
TEST_F(Actions, EveryKindEndsInItsFinalStateOnTheFrameItsDurationEnds)
{
    RefPtr<RefCounted> a = makeRef<Frame>(), b = makeRef<Frame>(), c = makeRef<Frame>(), o = makeRef<Frame>();
    // Three frames of 0.1 s played twice last 0.6 s, which is 36 driver frames. Restoring then
    // puts back the frame shown before the animation.
    auto looped = FrameSequence::create({ a, b, c }, 0.1f, 2);
    looped->setRestoreFirstFrame(true);
    auto once = FrameSequence::create({ a, b, c }, 0.1f);
    bool called = false;
    struct Case {
        const char* what;
        // Runs before the action starts, so the action sees these values as its starting state.
        std::function<void(Widget&)> prepare;
        std::function<RefPtr<Action>()> make;
        int frames; // the frame in which it ends (instants end in the first)
        std::function<void(Widget&)> check;
    };
    auto none = [](Widget&) {
    };
    const Case cases[] = {
        { "MoveTo", none,
            [] {
                return MoveTo::create(0.5f, { 100, -50 });
            },
            30,
            [](Widget& w) {
                EXPECT_EQ(w.getPosition(), Vec2(100, -50));
            } },
        { "MoveBy", none,
            [] {
                return MoveBy::create(0.5f, { 5, 5 });
            },
            30,
            [](Widget& w) {
                EXPECT_EQ(w.getPosition(), Vec2(15, 25));
            } },
        { "ScaleTo", none, [] { return ScaleTo::create(0.25f, 2, 3); }, 15,
            [](Widget& w) {
                EXPECT_EQ(std::make_pair(w.getScaleX(), w.getScaleY()), std::make_pair(2.0f, 3.0f));
            } },
        { "ScaleBy", [](Widget& w) { w.setScale(2); }, [] { return ScaleBy::create(0.25f, 1.5f); }, 15,
            [](Widget& w) {
                // The factor multiplies the prepared scale: 2 times 1.5 is 3.
                EXPECT_FLOAT_EQ(w.getScaleY(), 3.0f);
            } },
        { "FadeTo", none, [] { return FadeTo::create(0.5f, 100); }, 30,
            [](Widget& w) {
                EXPECT_EQ(w.getOpacity(), 100);
            } },
        { "FadeIn", [](Widget& w) { w.setOpacity(0); }, [] { return FadeIn::create(0.3f); }, 18,
            [](Widget& w) {
                EXPECT_EQ(w.getOpacity(), 255);
            } },
        { "FadeOut", none, [] { return FadeOut::create(0.3f); }, 18,
            [](Widget& w) {
                EXPECT_EQ(w.getOpacity(), 0);
            } },
        { "TintTo", none,
            [] {
                return TintTo::create(0.5f, { 10, 20, 30 });
            },
            30,
            [](Widget& w) {
                EXPECT_EQ(w.getColor(), Rgb(10, 20, 30));
            } },
        { "RotateBy", none, [] { return RotateBy::create(1, 450); }, 60,
            [](Widget& w) {
                // The full 450 degrees must remain, not the equivalent 90.
                EXPECT_FLOAT_EQ(w.getRotation(), 450);
            } },
        { "JumpBy", none,
            [] {
                return JumpBy::create(1, { 100, 0 }, 50, 3);
            },
            60,
            [](Widget& w) {
                // A jump ends on the ground, so only the offset counts: 10 + 100 across, and the
                // height is back at 20.
                EXPECT_EQ(w.getPosition(), Vec2(110, 20));
            } },
        { "JumpTo", none,
            [] {
                return JumpTo::create(0.5f, { 0, 0 }, 30, 2);
            },
            30,
            [](Widget& w) {
                EXPECT_EQ(w.getPosition(), Vec2(0, 0));
            } },
        { "FrameAnimation, looped and restored",
            [&](Widget& w) {
                w.setAnimationFrame(o);
                // Forgets the entry made by the line above, so the list holds only what the
                // animation sets.
                w.shown.clear();
            },
            [&] { return FrameAnimation::create(looped); }, 36,
            [&](Widget& w) {
                // Seven entries for 36 driver frames: the animation sets a frame only when it
                // changes, twice through a, b and c, and finally the restored one.
                EXPECT_EQ(w.shown,
                    (std::vector<RefCounted*> {
                        a.get(), b.get(), c.get(), a.get(), b.get(), c.get(), o.get() }));
            } },
        { "FrameAnimation, kept on the last frame", none, [&] { return FrameAnimation::create(once); }, 18,
            [&](Widget& w) {
                EXPECT_EQ(w.getAnimationFrame(), c);
            } },
        { "CardinalSplineBy", none,
            [] {
                return CardinalSplineBy::create(1, { { 0, 0 }, { 100, 0 }, { 100, 100 } }, 0);
            },
            60,
            [](Widget& w) {
                // The points are offsets from the start, so the last one, (100, 100), ends at
                // (110, 120).
                EXPECT_EQ(w.getPosition(), Vec2(110, 120));
            } },
        { "ProgressTo", none, [] { return ProgressTo::create(0.5f, 75); }, 30,
            [](Widget& w) {
                EXPECT_EQ(w.percent, 75);
            } },
        { "ProgressFromTo", none, [] { return ProgressFromTo::create(0.5f, 0, 100); }, 30,
            [](Widget& w) {
                EXPECT_EQ(w.percent, 100);
            } },
        { "Show", [](Widget& w) { w.setVisible(false); }, [] { return Show::create(); }, 1,
            [](Widget& w) {
                EXPECT_TRUE(w.isVisible());
            } },
        { "Hide", none, [] { return Hide::create(); }, 1,
            [](Widget& w) {
                EXPECT_FALSE(w.isVisible());
            } },
        { "RemoveSelf", none, [] { return RemoveSelf::create(); }, 1,
            [](Widget& w) {
                // The fixture's own reference keeps the widget alive after it has left the scene,
                // so it can still be asked for its parent.
                EXPECT_EQ(w.getParent(), nullptr);
            } },
        { "CallAction", none, [&] { return CallAction::create([&] { called = true; }); }, 1,
            [&](Widget&) {
                EXPECT_TRUE(called);
            } },
        { "Delay", none, [] { return Delay::create(0.75f); }, 45,
            [](Widget& w) {
                EXPECT_EQ(w.getPosition(), Vec2(10, 20));
            } },
        { "BackOutEase", none, [] { return BackOutEase::create(ScaleTo::create(0.5f, 2)); }, 30,
            [](Widget& w) {
                // The curve passes its goal on the way, yet the end must be exactly 2.
                EXPECT_EQ(w.getScale(), 2.0f);
            } },
    };
    // Here c is the case and hides the animation frame c declared above; the lambdas in the table
    // still refer to the frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.prepare(*widget);
        widget->runAction(c.make());
        int frames = 0;
        // The cap turns an action that never ends into a wrong frame count instead of an endless
        // loop.
        while (widget->getRunningActionCount() > 0 && frames < 1000) {
            driver->advanceFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        c.check(*widget);
    }
}

TEST_F(Actions, PathsPassThroughTheirWaypointsAndBackOutOvershoots)
{
    start();
    widget->runAction(JumpBy::create(1, { 60, 0 }, 50, 3));
    widget->runAction(MoveBy::create(1, { 0, 1000 })); // runs alongside: both moves add up
    // Three hops in one second take a third each, so the first peaks at 1/6 s. By then x has
    // gained 60 / 6 = 10, and y has the hop's 50 plus a sixth of the other move's 1000.
    driver->advance(1.0 / 6.0); // the top of the first hop
    EXPECT_NEAR(widget->getPositionX(), 20, 1e-3);
    EXPECT_NEAR(widget->getPositionY(), 20 + 50 + 1000.0 / 6.0, 1e-2);

    start();
    widget->runAction(CardinalSplineBy::create(1, { { 0, 0 }, { 100, 0 }, { 100, 100 } }, 0));
    // Three points make two equal stretches, so half the time lands on the middle point: (10 +
    // 100, 20 + 0).
    driver->advance(0.5);
    EXPECT_NEAR(widget->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(widget->getPositionY(), 20, 1e-3);

    EXPECT_GT(BackOutEase::ease(0.7f), 1.0f);
    EXPECT_EQ(BackOutEase::ease(0.0f), 0.0f);
}

// The same actions run with a fine step, a coarse one that seldom meets the due times, and one
// single frame for everything. A call may wait for the end of its frame, but the delay must not
// add up from one step to the next.
TEST_F(Actions, CompositeTimingAddsUpExactlyUnderAnyStepSize)
{
    struct Case {
        const char* what;
        double total;
        std::function<RefPtr<Action>()> make;
        std::vector<std::pair<std::string, double>> calls; // label and the time it is due
    };
    const Case cases[] = {
        { "steps add up", 3,
            [&] {
                return Sequence::create(MoveBy::create(0.3f, { 10, 0 }), MoveBy::create(0.1f, { 10, 0 }),
                    Delay::create(2), record("call"));
            },
            { { "call", 2.4 } } },
        { "instants take no frame", 1,
            [&] {
                return Sequence::create(record("a"), record("b"), Delay::create(0), record("c"),
                    Delay::create(0.5f), record("d"));
            },
            { { "a", 0 }, { "b", 0 }, { "c", 0 }, { "d", 0.5 } } },
        { "spawn ends with its longest part", 2,
            [&] {
                // The shorter part ends at 0.5 s, yet b has to wait for the longer one and is due
                // at 1 s.
                return Sequence::create(
                    Spawn::create(Delay::create(0.5f), Sequence::create(Delay::create(1), record("a"))),
                    record("b"));
            },
            { { "a", 1 }, { "b", 1 } } },
        { "repeat carries left-over time", 2,
            [&] {
                // With a step of 1/7 s, each round of 0.25 s ends inside its second frame. If the
                // rest of that frame were lost, four rounds would take 8 frames; carried over, the
                // fourth call comes in frame 7, at 1 s.
                return Sequence::create(
                    Repeat::create(Sequence::create(Delay::create(0.25f), record("a")), 4), record("b"));
            },
            { { "a", 0.25 }, { "a", 0.5 }, { "a", 0.75 }, { "a", 1 }, { "b", 1 } } },
        { "repeat inside spawn", 1,
            [&] {
                return Spawn::create(Repeat::create(Sequence::create(Delay::create(0.4f), record("a")), 2),
                    Sequence::create(Delay::create(0.5f), record("b")));
            },
            { { "a", 0.4 }, { "b", 0.5 }, { "a", 0.8 } } },
        { "repeat forever", 2,
            [&] { return RepeatForever::create(Sequence::create(Delay::create(0.5f), record("a"))); },
            { { "a", 0.5 }, { "a", 1 }, { "a", 1.5 }, { "a", 2 } } },
    };
    for (const Case& c : cases) {
        for (double step : { 1.0 / 60.0, 1.0 / 7.0, 0.0 }) {
            SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(step));
            // A step of 0 stands for one frame as long as the whole case, so every call is then
            // expected at the total time.
            double frame = step > 0 ? step : c.total;
            start(frame);
            // start leaves the list alone, so the entries of the previous step size are dropped
            // here.
            calls.clear();
            widget->runAction(c.make());
            driver->advance(c.total);
            // A call due at t runs in the frame that covers t (instants in the first frame).
            std::vector<std::pair<std::string, double>> expected;
            for (auto& [label, due] : c.calls) {
                // At 1/7 s a call due at 2.4 s is at 16.8 frames and so runs in frame 17, at about
                // 2.43 s. The small subtraction keeps a due time on a frame boundary from being
                // rounded up to the next frame by floating point error, and the minimum of 1 puts
                // calls due at 0 into the first frame.
                double index = std::max(1.0, std::ceil(due / frame - 1e-9));
                expected.emplace_back(label, index * frame);
            }
            // Times closer than a millionth of a second count as equal and are then ordered by
            // label. Both lists are sorted this way, so the order of calls within one frame is not
            // part of the comparison.
            auto byTime = [](auto& x, auto& y) {
                return std::abs(x.second - y.second) > 1e-6 ? x.second < y.second : x.first < y.first;
            };
            std::sort(expected.begin(), expected.end(), byTime);
            std::sort(calls.begin(), calls.end(), byTime);
            // Ends the test here on a different count, because the loop below indexes both lists
            // together.
            ASSERT_EQ(calls.size(), expected.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i].first, expected[i].first) << i;
                EXPECT_NEAR(calls[i].second, expected[i].second, 1e-6) << i;
            }
        }
    }
}

TEST_F(Actions, StoppingFromInsideACallbackIsSafe)
{
    start();
    // The callback stops every action on the widget, including the sequence it belongs to. The
    // next part is due at the same moment and must still not run.
    auto self = Sequence::create(
        Delay::create(0.1f), CallAction::create([&] { widget->stopAllActions(); }), record("after stop"));
    self->setTag(7);
    widget->runAction(self);
    // Due at 0.1 s as well, but added later, so the first sequence must stop it within the same
    // frame.
    widget->runAction(Sequence::create(Delay::create(0.1f), record("other")));
    // This one stops only itself, by tag, at 0.05 s, while the two others are still waiting.
    auto tagged = Sequence::create(Delay::create(0.05f),
        CallAction::create([&] { widget->stopActionWithTag(8); }), record("after tag stop"));
    tagged->setTag(8);
    widget->runAction(tagged);
    EXPECT_EQ(widget->getActionWithTag(8), tagged.get());
    EXPECT_EQ(widget->getRunningActionCount(), 3u);
    driver->advance(1);
    // An empty list shows that neither the rest of the stopped sequences nor the neighbouring one
    // ran.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(widget->getRunningActionCount(), 0u);

    int deaths = 0;
    auto doomed = Widget::make(&deaths);
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(Delay::create(0.2f), RemoveSelf::create(), record("after removal")));
    // Gives up the test's own reference, so that the scene and the running action are all that
    // hold the node. Its death is then the proof that removal released both.
    doomed.reset();
    driver->advance(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(deaths, 1) << "removed, cleaned up and released";
}

// A kept action run again starts over from where its new node stands, even while it still runs on
// another node, which it then leaves where it was.
TEST_F(Actions, AKeptActionRunsAgainFromTheStart)
{
    start();
    auto other = Widget::make();
    scene->addChild(other);
    const RefPtr<Action> move = MoveTo::create(1, { 100, 20 });
    widget->rerunAction(move);
    // Longer than the one second the move takes, so it has ended before it is run again.
    driver->advance(2);
    EXPECT_FLOAT_EQ(widget->getPositionX(), 100);
    widget->setPosition(0, 20);
    widget->rerunAction(move);
    driver->advance(0.5);
    // Halfway from the new start at 0 is 50. Starting from the old 10 would give 55, outside the
    // tolerance.
    EXPECT_NEAR(widget->getPositionX(), 50, 1);
    other->rerunAction(move); // taken over half way
    driver->advance(2);
    // The other node has taken the action over, so this one must stay at its halfway point
    // although two more seconds have passed.
    EXPECT_NEAR(widget->getPositionX(), 50, 1);
    EXPECT_FLOAT_EQ(other->getPositionX(), 100);
}

TEST_F(Actions, ARunningActionKeepsItsTargetAlive)
{
    start();
    int deaths = 0;
    auto held = Widget::make(&deaths);
    scene->addChild(held);
    held->runAction(MoveBy::create(5, { 1, 1 }));
    // Passing false takes the node off the stage without cleaning up its actions, so the move
    // stays behind, paused, with a hold on its node.
    held->removeFromParent(false);
    held.reset();
    // Twice the length of the move: had it gone on running, it would have ended and let the node
    // go.
    driver->advance(10);
    EXPECT_EQ(deaths, 0) << "off the stage the move is paused, not finished";
    // Dropping the Director drops the paused move too, and with it the last reference to the node.
    Director::resetInstance();
    EXPECT_EQ(deaths, 1);
}

} // namespace
