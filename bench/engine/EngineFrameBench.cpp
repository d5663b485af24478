// Cost of one engine frame (timers, actions, draw traversal to the null renderer) for a busy screen:
// 2,000 nodes in 40 groups. The frame budget at 60 fps is 16.7 ms; the engine should take under 2 % of it.
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

constexpr int kGroups = 40;
constexpr int kPerGroup = 50;

enum class Load { Still, Actions, Timers };

std::unique_ptr<HeadlessDriver> buildScreen(Load load)
{
    auto driver = std::make_unique<HeadlessDriver>();
    auto scene = Scene::create();
    driver->runScene(scene);
    for (int g = 0; g < kGroups; ++g) {
        auto group = Node::create();
        group->setPosition(static_cast<float>(g * 20), 100);
        scene->addChild(group, g % 3);
        for (int i = 0; i < kPerGroup; ++i) {
            auto node = Node::create();
            node->setContentSize({ 40, 40 });
            node->setAnchor({ 0.5f, 0.5f });
            node->setPosition(static_cast<float>(i * 3), static_cast<float>(i * 5));
            node->setRotation(static_cast<float>(i));
            group->addChild(node, i % 5);
            if (load == Load::Actions) {
                // Offset durations so the parts of different nodes end on different frames.
                float d = 0.2f + 0.01f * static_cast<float>(i % 7);
                node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, { 10, 0 }),
                    ScaleBy::create(d, 1.1f), Delay::create(0.1f), MoveBy::create(d, { -10, 0 }),
                    ScaleBy::create(d, 1.0f / 1.1f))));
            } else if (load == Load::Timers) {
                node->schedule([n = node.get()](float) { n->setPositionX(n->getPositionX() + 1); }, "tick",
                    0.1f + 0.01f * static_cast<float>(i % 7));
            }
        }
    }
    return driver;
}

void runFrames(benchmark::State& state, Load load)
{
    auto driver = buildScreen(load);
    driver->advance(1); // settle into the steady state
    for (auto _ : state) {
        driver->advanceFrames(1);
    }
    state.counters["nodes"] = kGroups * (kPerGroup + 1);
}

void BM_FrameStillTree(benchmark::State& state)
{
    runFrames(state, Load::Still);
}

void BM_FrameEveryNodeRunningASequence(benchmark::State& state)
{
    runFrames(state, Load::Actions);
}

void BM_FrameEveryNodeWithATimer(benchmark::State& state)
{
    runFrames(state, Load::Timers);
}

} // namespace

BENCHMARK(BM_FrameStillTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEveryNodeRunningASequence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEveryNodeWithATimer)->Unit(benchmark::kMicrosecond);
