/*
 * Shows the numbers 1 to 75 as a grid of labels over a background picture and recolours one label
 * when its number is called. The labels are stored in numeric order while the grid is built, so
 * marking a number is an index lookup rather than a search. Nothing here turns a label back to its
 * first colour.
 */
#include "bingo/NumberStatusLayer.h"

#include "bingo/rules/StatusPanelRules.h"
#include "data/Helpers.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 15;
constexpr engine::Rgba kNumberColor { 103, 135, 192, 255 };
constexpr engine::Rgba kCalledColor { 255, 204, 0, 255 };

} // namespace

engine::RefPtr<NumberStatusLayer> NumberStatusLayer::create(const engine::Size& size)
{
    engine::RefPtr<NumberStatusLayer> panel(new NumberStatusLayer());
    return panel->initPanel(size) ? panel : nullptr;
}

bool NumberStatusLayer::initPanel(const engine::Size& size)
{
    using namespace engine;
    if (!init()) {
        return false;
    }
    setColor(Rgb(0, 0, 0));
    setOpacity(0);
    setContentSize(size);
    setAnchor(Vec2(0.5f, 0.5f));
    const float w = size.width;
    const float h = size.height;
    auto background = Sprite::createFromFrameName("number_status_bg.png");
    background->setAnchor(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(w / 2, h - 205));
    addChild(background);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // The column loop is the outer one, which keeps labels_ in numeric order: c = 2, r = 3
            // gives 15 * 2 + 3 + 1 = 34, stored as entry 33.
            auto label = Label::create(itoa(kRows * c + r + 1), "fonts/NotoSansDisplay-Bold.ttf", 18);
            if (!label) {
                return false;
            }
            label->setTextColor(kNumberColor);
            label->setAnchor(Vec2(0.5f, 0.5f));
            label->setPosition(Vec2(31.0f * c + 26, h - 48 - 24.0f * r));
            addChild(label, 1);
            labels_.push_back(label);
        }
    }
    return true;
}

void NumberStatusLayer::markCalledNumber(int number)
{
    // Must come before the lookup: for number 0 the cast of -1 would become a huge index.
    if (StatusPanelRules::marksNumber(number)) {
        labels_[static_cast<std::size_t>(number - 1)]->setTextColor(kCalledColor);
    }
}
