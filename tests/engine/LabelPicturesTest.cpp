// How labels reach the software target: a number is drawn digit by digit from its font's strip, and a
// text shown before takes the picture kept for it; either way the pixels are those of the label's own
// picture rendered whole.

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextPictureCache.h"

#include "TestLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

const std::string kBold = "fonts/NotoSansDisplay-Bold.ttf";
const std::string kItalic = "fonts/NotoSansDisplay-BoldItalic.ttf";

class LabelPicturesTest : public ::testing::Test {
protected:
    void TearDown() override { Director::resetInstance(); }

    // The frame's pixels with `label` alone in the middle of a 200x100 design drawn at `scale`; with
    // `boxOnly`, those of the label's whole picture only (others read as clear).
    std::vector<Rgba> drawn(const RefPtr<Label>& label, float scale, bool boxOnly = false)
    {
        Director::resetInstance();
        const Size frame(200 * scale, 100 * scale);
        Director::getInstance().setFrameSize(frame);
        Director::getInstance().setDesignResolution(200, 100, FitPolicy::ShowAll);
        auto renderer
            = SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
        auto scene = Scene::create();
        label->setPosition(100, 50);
        scene->addChild(label);
        renderer->beginFrame(frame, Director::getInstance().getDesignToFrameTransform());
        scene->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        const Rect box = label->getBoundingBox();
        const int left = static_cast<int>(std::lround(box.getMinX() * scale));
        const int right = left + static_cast<int>(std::ceil(box.size.width * scale));
        std::vector<Rgba> pixels;
        for (int y = 0; y < static_cast<int>(frame.height); ++y) {
            for (int x = 0; x < static_cast<int>(frame.width); ++x) {
                const bool inBox = x >= left && x < right;
                pixels.push_back(boxOnly && !inBox ? Rgba(0, 0, 0, 0) : renderer->pixelAt(x, y));
            }
        }
        return pixels;
    }

    enginetest::TestLogCapture log_; // the asset fallback is logged
};

TEST_F(LabelPicturesTest, ANumberDrawnDigitByDigitHasThePixelsOfTheNumberRenderedWhole)
{
    const struct {
        std::string font;
        float size;
    } fonts[] = { { kBold, 35 }, { kBold, 20 }, { kItalic, 20 } };
    for (const auto& font : fonts) {
        for (const char* number : { "7", "11", "71", "40", "1234567890" }) {
            for (float scale : { 1.0f, 1.5f, 2.0f }) {
                SCOPED_TRACE(font.font + " " + std::to_string(font.size) + " " + number + " x"
                    + std::to_string(scale));
                auto digits = Label::create(number, font.font, font.size);
                digits->setTextColor(Rgba(20, 30, 40, 255));
                // An invisible shadow sends the same label through its whole picture.
                auto whole = Label::create(number, font.font, font.size);
                whole->setTextColor(Rgba(20, 30, 40, 255));
                whole->setShadow(Rgba(0, 0, 0, 0), Vec2());
                const std::size_t kept = TextPictureCache::shared().size();
                // The font at a scale may set the digits wider than the layout's box; the whole picture
                // cuts what passes its edge, the digits do not: the box is compared.
                const std::vector<Rgba> fromDigits = drawn(digits, scale, true);
                if (font.font == kBold) {
                    EXPECT_EQ(TextPictureCache::shared().size(), kept)
                        << "a number made a picture of its own";
                }
                EXPECT_EQ(fromDigits, drawn(whole, scale, true));
            }
        }
    }
}

TEST_F(LabelPicturesTest, LabelsShowingTheSameTextInTheSameStyleShareOnePicture)
{
    TextPictureCache::shared().clear();
    auto first = Label::create("Bingo!", kItalic, 16);
    auto second = Label::create("Bingo!", kItalic, 16);
    auto red = Label::create("Bingo!", kItalic, 16);
    red->setTextColor(Rgba(255, 0, 0, 255));
    const std::vector<Rgba> pixels = drawn(first, 1);
    EXPECT_EQ(TextPictureCache::shared().size(), 1u);
    EXPECT_EQ(drawn(second, 1), pixels);
    EXPECT_EQ(TextPictureCache::shared().size(), 1u);
    EXPECT_NE(drawn(red, 1), pixels);
    EXPECT_EQ(TextPictureCache::shared().size(), 2u);
    // At another scale the letters are rendered again, sharp.
    drawn(first, 2);
    EXPECT_EQ(TextPictureCache::shared().size(), 3u);
}

// Pictures past the budget push out those no label holds; a held one stays.
TEST_F(LabelPicturesTest, KeptPicturesPastTheBudgetDropThoseNoLabelHolds)
{
    TextPictureCache& cache = TextPictureCache::shared();
    cache.clear();
    TextPictureCache::Style style;
    RefPtr<Texture> held = Texture::createSolid(1024, 1024, 0xFFFFFFFF);
    cache.keep(style, "held", { held, nullptr });
    for (int i = 0; i < 12; ++i) {
        cache.keep(style, std::to_string(i), { Texture::createSolid(1024, 1024, 0xFFFFFFFF), nullptr });
        EXPECT_LE(cache.size(), TextPictureCache::kPixelBudget / (1024 * 1024) + 1);
    }
    ASSERT_NE(cache.find(style, "held"), nullptr);
    EXPECT_EQ(cache.find(style, "held")->letters, held);
    EXPECT_NE(cache.find(style, "11"), nullptr); // the newest is kept
    cache.clear();
}

} // namespace
