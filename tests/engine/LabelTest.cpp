#include "engine/Label.h"
#include "engine/AssetLocator.h"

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
    auto narrow = Label::createWithFont("11", kBold, 30);
    auto wide = Label::createWithFont("WWWW", kBold, 30);
    auto bigger = Label::createWithFont("11", kBold, 60);
    ASSERT_TRUE(narrow && wide && bigger);
    EXPECT_GT(narrow->getContentSize().width, 0);
    EXPECT_GT(wide->getContentSize().width, 2 * narrow->getContentSize().width);
    EXPECT_GT(bigger->getContentSize().height, 1.8f * narrow->getContentSize().height);
    EXPECT_EQ(narrow->getContentSize().height, narrow->getLineHeight());

    // Layouts read edges: a label anchored at its right end ends at its x.
    wide->setAnchor(Vec2(1, 0.5f));
    wide->setPosition(300, 100);
    EXPECT_FLOAT_EQ(wide->getBoundingBox().getMaxX(), 300);
    EXPECT_FLOAT_EQ(wide->getBoundingBox().getMinX(), 300 - wide->getContentSize().width);

    wide->setString("");
    EXPECT_EQ(wide->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, OutlineGrowsTheSizeOnEverySide)
{
    auto label = Label::createWithFont("Okay", kBold, 40);
    Size plain = label->getContentSize();
    label->enableOutline(Rgba(23, 127, 214, 255), 2);
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 4, plain.height + 4));
    label->disableOutline();
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelTest, BoxWidthWrapsAtSpacesAndNewlinesAlwaysBreak)
{
    const std::string text = "Are you sure to delete all your data? Deleting user data removes your account.";
    auto free = Label::createWithFont(text, kBold, 23);
    auto boxed = Label::createWithFont(text, kBold, 23, Size(200, 0));
    EXPECT_EQ(free->getLineCount(), 1u);
    EXPECT_GE(boxed->getLineCount(), 3u);
    EXPECT_EQ(boxed->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(
        boxed->getContentSize().height, static_cast<float>(boxed->getLineCount()) * boxed->getLineHeight());
    for (std::size_t i = 0; i < boxed->getLineCount(); ++i) {
        EXPECT_LE(boxed->getLineWidth(i), 200) << boxed->getLines()[i];
    }

    // A word longer than the box is cut inside; "\n" breaks even without a box.
    auto word = Label::createWithFont("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kBold, 23, Size(60, 0));
    EXPECT_GT(word->getLineCount(), 2u);
    auto twoLines = Label::createWithFont("Bingos\nLeft", kBold, 24);
    EXPECT_EQ(twoLines->getLines(), (std::vector<std::string> { "Bingos", "Left" }));

    // Negative line spacing brings the lines closer; a fixed box height stays.
    float tall = twoLines->getContentSize().height;
    twoLines->setLineSpacing(-10);
    EXPECT_FLOAT_EQ(twoLines->getContentSize().height, tall - 10);
    twoLines->setDimensions(150, 65);
    EXPECT_EQ(twoLines->getContentSize(), Size(150, 65));
}

TEST_F(LabelTest, MissingAndSystemFontsStillMeasure)
{
    AssetLocator::resetReports();
    auto missing = Label::createWithFont("Skip", "fonts/NoSuchFont-Regular.ttf", 40);
    auto system = Label::createWithSystemFont("Skip", "Arial Rounded MT Bold", 40);
    ASSERT_TRUE(missing && system);
    EXPECT_GT(missing->getContentSize().width, 40);
    EXPECT_GT(system->getContentSize().width, 40);
    EXPECT_EQ(log_.count("fonts/NoSuchFont-Regular.ttf"), 1) << log_.joined();
}

} // namespace
