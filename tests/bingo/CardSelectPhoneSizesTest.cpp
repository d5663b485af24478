// Card selection and the popups after a round, built and drawn off-screen at several phone sizes:
// nothing may be missing and each panel must lie on the screen.

#include "RoundFlowSupport.h"

#include "bingo/CardSelectScene.h"
#include "bingo/SummaryLayer.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"
#include "meta/CollectionDetailLayer.h"
#include "meta/LevelupLayer.h"
#include "meta/RewardLayer.h"

#include <optional>

namespace {

using roundflow::RoundFlowTest;

TEST_F(RoundFlowTest, ScreensBuildAndDrawAtPhoneSizes)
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
    const std::function<engine::RefPtr<engine::Node>()> popups[] = {
        [] { return SummaryLayer::create({}, 3, 2, false); },
        [] { return RewardLayer::create({}, 0); },
        [] { return LevelupLayer::create({}); },
        [] { return CollectionDetailLayer::create({}, 0, false); },
        [] { return CollectionDetailLayer::create({}, 0, true); },
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.frame.width);
        for (std::size_t p = 0; p <= std::size(popups); ++p) {
            UserData::resetInstance();
            harness.reset();
            harness = std::make_unique<screentest::ScreenHarness>(size.frame);
            const engine::Size design = GameApp::designSizeFor(size.frame);
            harness->driver.director().setDesignResolution(
                design.width, design.height, engine::FitPolicy::NoBorder);
            harness->driver.director().setSafeArea(size.safe);
            auto scene = CardSelectScene::scene(p % 10);
            harness->driver.runScene(scene);
            engine::RefPtr<engine::Node> popup = p < std::size(popups) ? popups[p]() : nullptr;
            if (popup) {
                scene->getChildren().front()->addChild(popup, 1000);
            }
            harness->driver.advance(2.5);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness->directory + "/screen.png")) << p;
            EXPECT_FALSE(harness->logContains("Missing asset")) << p;
            const engine::Size window = harness->driver.director().getWindowSize();
            // The status panel sits partly off the left edge on purpose, so only the panels are checked.
            auto* collection = dynamic_cast<CollectionDetailLayer*>(popup.get());
            for (engine::Node* node : { harness->driver.find("panel"), harness->driver.find("frame"),
                     collection ? collection->contentNode->childNamed("picture") : nullptr }) {
                if (!node) {
                    continue;
                }
                const engine::Vec2 low = node->localToWorld(engine::Vec2());
                const engine::Vec2 high = node->localToWorld(
                    engine::Vec2(node->getContentSize().width, node->getContentSize().height));
                EXPECT_GE(low.x, -0.5f) << p;
                EXPECT_LE(high.x, window.width + 0.5f) << p;
                EXPECT_GE(low.y, -0.5f) << p;
                EXPECT_LE(high.y, window.height + 0.5f) << p;
            }
        }
    }
}

} // namespace
