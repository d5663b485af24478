// The round screen built and drawn off-screen at several phone sizes: nothing may be missing and the
// cards and the side panel must lie on the screen.

#include "RoundScreen.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"

namespace {

using namespace roundtest;

TEST(GameScene, BuildsAndDrawsAtPhoneSizes)
{
    const struct {
        engine::Size frame;
        std::optional<engine::Rect> safe; // in design points
    } sizes[] = {
        { { 1136, 640 }, std::nullopt },
        { { 2400, 1080 }, engine::Rect(80, 0, 2400.0f / 1080 * 640 - 80, 640) }, // a notch on the left
        { { 1024, 768 }, std::nullopt }, // 4:3
        { { 1920, 1080 }, std::nullopt }, // 16:9
    };
    for (const auto& size : sizes) {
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
        const engine::Size window = harness.driver.director().getWindowSize();
        for (engine::Node* node : { static_cast<engine::Node*>(round->getCardPages()),
                 static_cast<engine::Node*>(round->getPlayerPanel()) }) {
            const engine::Vec2 low = node->localToWorld(engine::Vec2());
            const engine::Vec2 high = node->localToWorld(
                engine::Vec2(node->getContentSize().width, node->getContentSize().height));
            EXPECT_GE(low.x, -0.5f) << size.frame.width;
            EXPECT_LE(high.x, window.width + 0.5f) << size.frame.width;
            EXPECT_GE(low.y, -0.5f) << size.frame.width;
            EXPECT_LE(high.y, window.height + 0.5f) << size.frame.width;
        }
    }
}

} // namespace
