// Card selection and the popups after a round, built and drawn off-screen at every sweep size:
// nothing may be missing, each panel must lie on the screen and every button on top be reachable.

#include "../app/ScreenSweep.h"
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
    const std::function<engine::RefPtr<engine::Node>()> popups[] = {
        [] { return SummaryLayer::create({}, 3, 2, false); },
        [] { return RewardLayer::create({}, 0); },
        [] { return LevelupLayer::create({}); },
        [] { return CollectionDetailLayer::create({}, 0, false); },
        [] { return CollectionDetailLayer::create({}, 0, true); },
    };
    for (const screentest::PhoneSize& size : screentest::kSweepSizes) {
        SCOPED_TRACE(std::to_string(int(size.frame.width)) + "x" + std::to_string(int(size.frame.height)));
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
            // The status panel sits partly off the left edge on purpose, so only the panels are checked.
            auto* collection = dynamic_cast<CollectionDetailLayer*>(popup.get());
            for (engine::Node* node : { harness->driver.find("panel"), harness->driver.find("frame"),
                     collection ? collection->contentNode->childNamed("picture") : nullptr }) {
                if (node) {
                    screentest::expectOnScreen(node, "popup " + std::to_string(p) + " / " + node->getName());
                }
            }
            // What a player can tap on top is reachable: the popup's buttons, or the screen's own (a
            // collection piece being awarded offers no button yet).
            screentest::expectTappablesReachable(harness->driver,
                popup ? popup.get() : scene->getChildren().front().get(), "popup " + std::to_string(p), p == 4);
        }
    }
}

} // namespace
