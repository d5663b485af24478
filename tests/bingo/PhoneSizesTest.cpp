// The round screen built and drawn off-screen at every sweep size: nothing may be missing, the cards
// and the side panel must lie on the screen, and every button a player could tap be reachable.

#include "../app/ScreenSweep.h"
#include "RoundScreen.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"

namespace {

using namespace roundtest;

TEST(GameScene, BuildsAndDrawsAtPhoneSizes)
{
    for (const screentest::PhoneSize& size : screentest::kSweepSizes) {
        SCOPED_TRACE(std::to_string(int(size.frame.width)) + "x" + std::to_string(int(size.frame.height)));
        RoundHarness harness(5, size.frame);
        const engine::Size design = GameApp::designSizeFor(size.frame);
        harness.driver.director().setDesignResolution(
            design.width, design.height, engine::FitPolicy::NoBorder);
        harness.driver.director().setSafeArea(size.safe);
        RecordedLinks links;
        GameScene* round = startRound(harness, RoundSetup {});
        ASSERT_NE(round, nullptr);
        harness.driver.advance(9);
        ASSERT_EQ(round->rules()->calledNumbers().size(), 2u);
        const std::string file = harness.directory + "/round.png";
        EXPECT_TRUE(engine::Screenshot::captureRunningScene(file)) << size.frame.width;
        EXPECT_FALSE(harness.logContains("Missing asset")) << size.frame.width;
        screentest::expectOnScreen(round->getCardPages(), "cards");
        screentest::expectOnScreen(round->getPlayerPanel(), "players panel");
        screentest::expectTappablesReachable(harness.driver, round, "round");
    }
}

} // namespace
