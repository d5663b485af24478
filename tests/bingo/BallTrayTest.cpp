// The called balls on the round's top bar: five kept for the whole round, the newest at the left.

#include "bingo/BallTray.h"
#include "RoundHarness.h"

#include <vector>

namespace {

using namespace roundtest;

TEST(BallTray, ShowsTheLastFiveCallsNewestAtTheLeftWithTheSameFiveBalls)
{
    const struct {
        std::vector<int> calls;
        std::vector<int> shown; // oldest first
    } cases[] = {
        { { 3 }, { 3 } },
        { { 3, 18, 33, 48, 63 }, { 3, 18, 33, 48, 63 } },
        { { 3, 18, 33, 48, 63, 7, 22 }, { 33, 48, 63, 7, 22 } },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 75 }, { 8, 9, 10, 11, 75 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.size());
        RoundHarness harness;
        auto scene = engine::Scene::create();
        auto bar = engine::Sprite::createFromFile("images/CommonImages/nball_bg.png");
        scene->addChild(bar);
        harness.driver.runScene(scene);
        BallTray tray(*bar);
        std::vector<engine::Node*> balls;
        for (const auto& child : bar->getChildren()) {
            balls.push_back(child.get());
        }
        for (int number : c.calls) {
            tray.show(number);
            harness.driver.advance(0.5); // every roll-in and move ends
        }
        std::vector<int> shown;
        for (std::size_t i = 0; i < tray.shownBalls().size(); ++i) {
            engine::Sprite* ball = tray.shownBalls()[i].get();
            shown.push_back(ball->getTag());
            EXPECT_TRUE(ball->isVisible());
            EXPECT_EQ(ball->getOpacity(), 255);
            auto* number = dynamic_cast<engine::Label*>(ball->getChildren().at(0).get());
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getText(), std::to_string(ball->getTag()));
            // The newest stands at the entry at full size, each older one a place further right.
            const std::size_t place = tray.shownBalls().size() - 1 - i;
            EXPECT_FLOAT_EQ(ball->getPositionX(), place == 0 ? 55.0f : place * 81.0f + 62);
            EXPECT_FLOAT_EQ(ball->getScaleX(), place == 0 ? 1.0f : 0.8f);
        }
        EXPECT_EQ(shown, c.shown);
        // The same five balls stay on the bar, and the newest is drawn over the others.
        std::vector<engine::Node*> after;
        for (const auto& child : bar->getChildren()) {
            after.push_back(child.get());
        }
        EXPECT_EQ(std::set<engine::Node*>(after.begin(), after.end()),
            std::set<engine::Node*>(balls.begin(), balls.end()));
        EXPECT_EQ(after.back(), tray.shownBalls().back().get());
    }
}

} // namespace
