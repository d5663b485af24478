/*
 * Checks when node timers run, in which order and with what elapsed time, using a driver that
 * feeds the director steps of a chosen size. A test calls start() to build the driver, a running
 * scene and one node, schedules callbacks made by recorder(), then advances the time. The
 * callbacks append to a shared list of runs, which the test compares with the expected names,
 * frames and times.
 */
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct TimerRun {
    std::string what;
    double at; // scheduler time of the run
    std::uint64_t frame; // 1-based frame in which it ran
    float dt;
};

class Scheduling : public ::testing::Test {
protected:
    void start(double stepSeconds = 1.0 / 60.0)
    {
        driver = std::make_unique<HeadlessDriver>(Size { 1136, 640 }, Size {}, stepSeconds);
        scene = Scene::create();
        driver->runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    std::function<void(float)> recorder(std::string what)
    {
        return [this, what](float dt) {
            Director& d = Director::getInstance();
            // While callbacks run, the director has not yet counted the current frame, so one is
            // added to number frames from 1.
            runs.push_back({ what, d.getTime(), d.getFrameCount() + 1, dt });
        };
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& r : runs) {
            out.push_back(r.what);
        }
        return out;
    }

    // Declared first and so destroyed last, after the scene and node references have been
    // released.
    std::unique_ptr<HeadlessDriver> driver;
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    std::vector<TimerRun> runs;
};

TEST_F(Scheduling, IntervalTimersFireOnTheFrameTheirDeadlineFallsInWhateverTheStepSize)
{
    struct Case {
        const char* what;
        double step;
        double run; // seconds fed (0: one single step of `step`)
        std::vector<std::uint64_t> frames;
    };
    // A timer runs in the first frame that reaches its deadline. With 0.3 s frames, 16 frames make
    // 4.8 s and 17 make 5.1 s, so 5 s falls in frame 17; likewise 33 make 9.9 s, so 10 s falls in
    // frame 34. The single 12 s step passes both deadlines and owes two runs in frame 1.
    const Case cases[] = {
        { "1/60 s frames", 1.0 / 60.0, 10.0, { 300, 600 } },
        { "1/7 s frames", 1.0 / 7.0, 10.0, { 35, 70 } },
        { "0.3 s frames (5 s is not on the grid)", 0.3, 10.0, { 17, 34 } },
        { "one 12 s step", 12.0, 0, { 1, 1 } },
    };
    for (const Case& c : cases) {
        start(c.step);
        runs.clear();
        node->schedule(recorder("tick"), "tick", 5.0f);
        if (c.run > 0) {
            driver->advance(c.run);
        } else {
            driver->stepOnce(c.step);
        }
        ASSERT_EQ(runs.size(), c.frames.size()) << c.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].frame, c.frames[i]) << c.what << " run " << i;
            EXPECT_NEAR(runs[i].dt, 5.0f, 1e-6) << c.what << ": each run is owed one interval";
            // The time seen inside a run is its deadline and not the end of the step: 5 s and 10 s
            // even within the 12 s step.
            EXPECT_NEAR(runs[i].at, 5.0 * static_cast<double>(i + 1), 1e-6) << c.what;
        }
    }
}

TEST_F(Scheduling, RawStepsThatRoundDownStillFireOnTime)
{
    start();
    node->schedule(recorder("tick"), "tick", 5.0f);
    for (int i = 0; i < 15; ++i) {
        Director::getInstance().step(1.0 / 3.0); // 15 × 333333333 ns falls 5 ns short of 5 s
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].frame, 15u);
}

TEST_F(Scheduling, DelayRepeatAndOnceRunTheRightNumberOfTimes)
{
    start();
    // A repeat of 2 means three runs: the first after the 3 s delay, the others 5 s apart, at 3, 8
    // and 13 s.
    node->schedule(recorder("calls"), "calls", 5.0f, 2, 3.0f);
    node->scheduleOnce(recorder("once"), 0.5f, "once");
    // An interval of 0 runs once per frame, here in frames 1 to 3.
    node->schedule(recorder("frames"), "frames", 0, 2);
    driver->advance(30);
    std::vector<std::pair<std::string, double>> got;
    for (auto& r : runs) {
        // Per-frame runs are compared by frame number, the others by time in seconds.
        got.emplace_back(r.what, r.what == "frames" ? static_cast<double>(r.frame) : r.at);
    }
    using P = std::pair<std::string, double>;
    EXPECT_EQ(got,
        (std::vector<P> { P { "frames", 1 }, P { "frames", 2 }, P { "frames", 3 }, P { "once", 0.5 },
            P { "calls", 3 }, P { "calls", 8 }, P { "calls", 13 } }));
    EXPECT_FALSE(node->isScheduled("calls"));
}

TEST_F(Scheduling, CancellingAndSchedulingFromInsideCallbacksIsSafe)
{
    start();
    node->schedule(
        [this](float) {
            runs.push_back({ "a", 0, 0, 0 });
            node->unschedule("b"); // due in the same frame, after "a"
            node->unschedule("a"); // itself
            // Even with no delay, a timer added from a callback must not run in the same frame.
            // The callback a runs in frame 60, at 1 s, so c runs in frame 61.
            node->scheduleOnce(recorder("c"), 0, "c");
        },
        "a", 1.0f);
    node->schedule(recorder("b"), "b", 1.0f);
    driver->advance(1.0);
    EXPECT_EQ(names(), (std::vector<std::string> { "a" })) << "c waits for the next frame";
    driver->advance(3.0);
    EXPECT_EQ(names(), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(runs[1].frame, 61u) << "the frame after \"a\"";
}

TEST_F(Scheduling, OneLongStepRunsChainedTimersInDeadlineOrder)
{
    start(12.0);
    node->scheduleOnce(
        [this](float) {
            // The scheduler counts in nanoseconds, hence the division. Its clock stands at 5 s
            // during this run, not at 12 s, so the chained timer is due at 6 s and must go ahead
            // of the one due at 7 s, which was already waiting.
            runs.push_back({ "first", Director::getInstance().getScheduler().getTime() / 1e9, 0, 0 });
            node->scheduleOnce(recorder("chained"), 1.0f, "chained");
        },
        5.0f, "first");
    node->scheduleOnce(recorder("later"), 7.0f, "later");
    driver->stepOnce(12.0);
    ASSERT_EQ(names(), (std::vector<std::string> { "first", "chained", "later" }));
    EXPECT_NEAR(runs[1].at, 6.0, 1e-9);
}

TEST_F(Scheduling, TimersPauseOffStageAndCleanupDropsThem)
{
    start();
    node->scheduleOnce(recorder("kept"), 5.0f, "kept");
    auto other = Node::create();
    scene->addChild(other);
    other->scheduleOnce(recorder("dropped"), 5.0f, "dropped");

    driver->advance(2.0);
    // Passing false keeps the node's timers, paused with 2 s of their 5 s used. The plain call on
    // the next line cleans up, which drops the other node's timer for good.
    node->removeFromParent(false);
    other->removeFromParent();
    driver->advance(10.0);
    EXPECT_TRUE(runs.empty());

    scene->addChild(node);
    scene->addChild(other);
    // The kept timer still needs 3 s: 2.9 s is too little and the next 0.1 s completes it. The 10
    // s spent off the stage do not count.
    driver->advance(2.9);
    EXPECT_TRUE(runs.empty());
    driver->advance(0.1);
    EXPECT_EQ(names(), (std::vector<std::string> { "kept" }));
    EXPECT_NEAR(runs[0].dt, 5.0f, 1e-6) << "time off the stage is not owed";
    driver->advance(10.0);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(Scheduling, UpdateRunsEveryFrameAndAPendingTimerKeepsItsNodeAlive)
{
    struct Ticker : Node {
        static RefPtr<Ticker> make(int* deaths)
        {
            RefPtr<Ticker> t(new Ticker());
            t->deaths = deaths;
            return t;
        }
        ~Ticker() override { ++*deaths; }
        void update(float dt) override
        {
            total += dt;
            ++calls;
        }
        int* deaths = nullptr;
        float total = 0;
        int calls = 0;
    };
    start();
    int deaths = 0;
    auto ticker = Ticker::make(&deaths);
    scene->addChild(ticker);
    ticker->enableUpdate();
    driver->advance(1.0);
    EXPECT_EQ(ticker->calls, 60);
    EXPECT_NEAR(ticker->total, 1.0f, 1e-4);

    ticker->removeFromParent(false);
    ticker->scheduleOnce([](float) {}, 1.0f, "hold");
    // Once the reference is reset, only the pending timers own the ticker. Unscheduling them
    // destroys it during the call, so this raw pointer must not be used afterwards.
    Ticker* raw = ticker.get();
    ticker.reset();
    EXPECT_EQ(deaths, 0) << "the paused timers still hold it";
    raw->unscheduleAll();
    EXPECT_EQ(deaths, 1);
}

} // namespace
