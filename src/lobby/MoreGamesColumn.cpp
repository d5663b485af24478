#include "lobby/MoreGamesColumn.h"

#include "app/Common.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "lobby/DevicePicture.h"

#include <string>

namespace {

constexpr float kColumnX = 55;
constexpr float kRowStep = 105;
constexpr float kCaptionWidth = 104;

engine::RefPtr<engine::Button> promotionButton(const EventData& promotion)
{
    if (!MoreGamesColumn::showsInColumn(promotion.status) || !DevicePicture::sprite(promotion.picture)) {
        return nullptr;
    }
    auto button = engine::Button::create(DevicePicture::path(promotion.picture));
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.1f);
    button->setClickCallback([url = promotion.url](engine::Button&) {
        Common::playEffectSound("sounds/click.mp3");
        engine::Director::getInstance().services().urlOpener().openUrl(url);
    });
    return button;
}

} // namespace

std::vector<engine::RefPtr<engine::Button>> MoreGamesColumn::buttons(const std::vector<EventData>& promotions)
{
    std::vector<engine::RefPtr<engine::Button>> shown;
    for (const EventData& promotion : promotions) {
        if (auto button = promotionButton(promotion)) {
            shown.push_back(button);
        }
    }
    return shown;
}

std::vector<engine::RefPtr<engine::Button>> MoreGamesColumn::build(
    engine::Node& content, float winHeight, const std::vector<EventData>& promotions)
{
    std::vector<engine::RefPtr<engine::Button>> buttons = MoreGamesColumn::buttons(promotions);
    if (buttons.empty()) {
        return buttons;
    }
    const int n = static_cast<int>(buttons.size());
    if (auto frame = engine::NineSliceSprite::createFromFile(
            "images/CommonImages/btn_empty.png", engine::Rect(10, 10, 34, 34))) {
        frame->setContentSize(engine::Size(95, n * kRowStep + 10));
        frame->setPosition(kColumnX, winHeight - 205 - static_cast<float>(n * 105 / 2));
        content.addChild(frame, 0, "moreGamesFrame");
    }
    if (auto caption = engine::Label::create("More Games", "fonts/NotoSansDisplay-BoldItalic.ttf", 20)) {
        caption->setTextColor(engine::Rgba(255, 255, 0, 255));
        caption->setOutline(engine::Rgba(79, 49, 32, 255), 3);
        // The caption stays within the column on the narrowest safe area.
        const float width = caption->getContentSize().width;
        if (width > kCaptionWidth) {
            caption->setScale(kCaptionWidth / width);
        }
        caption->setPosition(kColumnX, winHeight - 195);
        content.addChild(caption, 1, "moreGames");
    }
    for (int k = 0; k < n; ++k) {
        buttons[static_cast<std::size_t>(k)]->setPosition(kColumnX, winHeight - 260 - k * kRowStep);
        content.addChild(buttons[static_cast<std::size_t>(k)], 1, "promotion" + std::to_string(k));
    }
    return buttons;
}
