/*
 * Puts a NumberLabel into a running scene, advances the driver's time and reads back the text the
 * label shows. The fixture's countUp condenses a whole animation into runs of equal increments, so
 * a test can compare both the step sizes and the total time. Other tests disturb a count midway,
 * by a lower number or by leaving the stage, and check where it ends.
 */
#include "../app/ScreenTestSupport.h"

#include "data/NumberLabel.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFont = "fonts/NotoSansDisplay-Bold.ttf";

class NumberLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scene = engine::Scene::create();
        harness.driver.runScene(scene);
        label = NumberLabel::create(0, kFont, 32, engine::Rgb(255, 255, 255), false);
        // create returns null when the font can't be loaded, so stop before the label is used.
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
    }

    // Frame by frame until the label shows its target: each increment with how often it came in a
    // row, and the time it took.
    std::pair<std::vector<std::pair<int, int>>, double> countUp()
    {
        // Pairs of increment and repeat count: texts 0, 321, 642, 663 would give {321, 2}, {21,
        // 1}.
        std::vector<std::pair<int, int>> runs;
        const double start = harness.driver.time();
        // stoi stops at a comma, so this works only because SetUp creates the label without
        // grouping.
        int shown = std::stoi(label->getText());
        // The limit of 60 seconds of driver time ends the loop if the label never reaches its
        // target.
        while (label->getShownValue() < label->getTargetValue() && harness.driver.time() - start < 60) {
            harness.driver.advanceFrames(1);
            const int now = std::stoi(label->getText());
            if (now == shown) {
                continue;
            }
            if (!runs.empty() && runs.back().first == now - shown) {
                ++runs.back().second;
            } else {
                runs.emplace_back(now - shown, 1);
            }
            shown = now;
        }
        return { runs, harness.driver.time() - start };
    }

    // Declared before the label so that it is destroyed after it.
    screentest::ScreenHarness harness;
    engine::RefPtr<NumberLabel> label;
};

TEST_F(NumberLabelTest, CountsUpInShrinkingStepsEveryTwentiethOfASecondEndingOnTheValue)
{
    EXPECT_EQ(label->getText(), "0");
    label->setNumberWithAnimate(5000);
    EXPECT_EQ(label->getText(), "0") << "the first step comes 0.05 s later";
    const auto [runs, seconds] = countUp();
    // The runs add up to the target: 4173 + 735 + 84 + 8 = 5000.
    const std::vector<std::pair<int, int>> expected = { { 321, 13 }, { 21, 35 }, { 3, 28 }, { 1, 8 } };
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(label->getText(), "5000");
    // 13 + 35 + 28 + 8 = 84 steps, about 4.2 s; the tolerance allows for time moving in whole
    // frames.
    EXPECT_NEAR(seconds, 84 * 0.05, 2.0 / 60);
}

TEST_F(NumberLabelTest, LowerValuesAndSetNumberShowAtOnceAndAStaleStepDoesNotOvershoot)
{
    label->setNumber(300);
    EXPECT_EQ(label->getText(), "300");
    label->setNumberWithAnimate(120);
    EXPECT_EQ(label->getText(), "120") << "counting down is never animated";

    label->setNumberWithAnimate(1000);
    label->setNumber(50);
    // Long enough for the step left over from the count to 1000 to come due.
    harness.driver.advance(0.2);
    EXPECT_EQ(label->getText(), "50");
    label->setNumberWithAnimate(60);
    // From 50 to 60 the label goes up by ones: ten steps, about half a second.
    harness.driver.advance(1);
    EXPECT_EQ(label->getText(), "60") << "a later count-up still runs";
}

// A popup may take a label off the stage and put it back (the status panel moves between screens):
// the count picks up where it was and still ends on the value.
TEST_F(NumberLabelTest, ACountInterruptedByLeavingTheStageGoesOnWhenTheLabelComesBack)
{
    label->setNumberWithAnimate(5000);
    harness.driver.advance(0.3);
    const int shown = label->getShownValue();
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 5000);
    engine::Node* stage = label->getParent();
    // The fixture's reference keeps the label alive while it has no parent.
    label->removeFromParent();
    harness.driver.advance(1);
    EXPECT_EQ(label->getShownValue(), shown) << "off the stage the label does not count";
    stage->addChild(label);
    const auto [runs, seconds] = countUp();
    EXPECT_EQ(label->getText(), "5000");
    EXPECT_LT(seconds, 10);
}

TEST_F(NumberLabelTest, GroupingAndAMissingFont)
{
    auto grouped = NumberLabel::create(1234567, kFont, 24, engine::Rgb(0, 0, 0), true);
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->getText(), "1,234,567");
    EXPECT_EQ(grouped->getTextColor(), engine::Rgba(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(grouped->getFontSize(), 24);
    EXPECT_EQ(NumberLabel::toString(1000, true), "1,000");
    EXPECT_EQ(NumberLabel::toString(1000, false), "1000");
    EXPECT_EQ(NumberLabel::create(0, "fonts/NoSuchFont.ttf", 24, engine::Rgb(), false), nullptr);
}

} // namespace
