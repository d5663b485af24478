#include "engine/ui/Label.h"
#include "engine/platform/AssetLocator.h"

#include "TestLogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Installed with fonts-noto-core; without an asset folder the label falls back to it by file name.
const std::string kBold = "fonts/NotoSansDisplay-Bold.ttf";

class LabelTest : public ::testing::Test {
protected:
    enginetest::TestLogCapture log_; // the asset fallback is logged
};

TEST_F(LabelTest, SizeComesFromTheFontsMetrics)
{
    auto narrow = Label::create("11", kBold, 30);
    auto wide = Label::create("WWWW", kBold, 30);
    auto bigger = Label::create("11", kBold, 60);
    ASSERT_TRUE(narrow && wide && bigger);
    EXPECT_GT(narrow->getContentSize().width, 0);
    EXPECT_GT(wide->getContentSize().width, 2 * narrow->getContentSize().width);
    EXPECT_GT(bigger->getContentSize().height, 1.8f * narrow->getContentSize().height);
    EXPECT_EQ(narrow->getContentSize().height, narrow->lineHeight());

    // Layouts read edges: a label anchored at its right end ends at its x.
    wide->setAnchor(Vec2(1, 0.5f));
    wide->setPosition(300, 100);
    EXPECT_FLOAT_EQ(wide->getBoundingBox().getMaxX(), 300);
    EXPECT_FLOAT_EQ(wide->getBoundingBox().getMinX(), 300 - wide->getContentSize().width);

    wide->setText("");
    EXPECT_EQ(wide->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, OutlineGrowsTheSizeOnEverySide)
{
    auto label = Label::create("Okay", kBold, 40);
    Size plain = label->getContentSize();
    label->setOutline(Rgba(23, 127, 214, 255), 2);
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 4, plain.height + 4));
    label->clearOutline();
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelTest, BoxWidthWrapsAtSpacesAndNewlinesAlwaysBreak)
{
    const std::string text = "Are you sure to delete all your data? Deleting user data removes your account.";
    auto free = Label::create(text, kBold, 23);
    auto boxed = Label::create(text, kBold, 23, Size(200, 0));
    EXPECT_EQ(free->lineCount(), 1u);
    EXPECT_GE(boxed->lineCount(), 3u);
    EXPECT_EQ(boxed->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(
        boxed->getContentSize().height, static_cast<float>(boxed->lineCount()) * boxed->lineHeight());
    for (std::size_t i = 0; i < boxed->lineCount(); ++i) {
        EXPECT_LE(boxed->lineWidth(i), 200) << boxed->lines()[i];
    }

    // A word longer than the box is cut inside; "\n" breaks even without a box.
    auto word = Label::create("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kBold, 23, Size(60, 0));
    EXPECT_GT(word->lineCount(), 2u);
    auto twoLines = Label::create("Bingos\nLeft", kBold, 24);
    EXPECT_EQ(twoLines->lines(), (std::vector<std::string> { "Bingos", "Left" }));

    // Negative line spacing brings the lines closer; a fixed box height stays.
    float tall = twoLines->getContentSize().height;
    twoLines->setLineGap(-10);
    EXPECT_FLOAT_EQ(twoLines->getContentSize().height, tall - 10);
    twoLines->setBox(150, 65);
    EXPECT_EQ(twoLines->getContentSize(), Size(150, 65));
}

TEST_F(LabelTest, MissingAndSystemFontsStillMeasure)
{
    AssetLocator::resetReports();
    auto missing = Label::create("Skip", "fonts/NoSuchFont-Regular.ttf", 40);
    auto system = Label::createSystem("Skip", "Arial Rounded MT Bold", 40);
    ASSERT_TRUE(missing && system);
    EXPECT_GT(missing->getContentSize().width, 40);
    EXPECT_GT(system->getContentSize().width, 40);
    EXPECT_EQ(log_.count("fonts/NoSuchFont-Regular.ttf"), 1) << log_.joined();
}

} // namespace
