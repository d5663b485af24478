/*
 * Turns the promotion list into ready-made buttons, dropping those that have the wrong status, no
 * picture on the device or a button that cannot be created. The result may therefore be shorter
 * than the list, but never holds a null.
 */
#include "lobby/MoreGamesColumn.h"

#include "app/Common.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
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
    // The address is copied into the closure because `promotion` only refers to the caller's list,
    // which may be gone by the time of the tap.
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
