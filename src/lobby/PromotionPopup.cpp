/*
 * Builds a modal popup from a promotion picture already on the device and gives it two buttons
 * that share one tap routine. The routine runs the button's own action, if it has one, and then
 * removes the whole popup.
 */
#include "lobby/PromotionPopup.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/Popup.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "lobby/DevicePicture.h"

namespace {

// A button on the picture whose tap plays the click, switches itself off, runs `action` and removes
// the popup.
void addButton(engine::Node& popup, engine::Node& picture, const char* file, float x, float y,
    const char* name, std::function<void()> action)
{
    auto button = engine::Button::create(file);
    if (!button) {
        return;
    }
    button->setPressZoom(-0.1f);
    button->setPosition(x, y);
    button->setClickCallback([&popup, action = std::move(action)](engine::Button& tapped) {
        Common::playEffectSound("sounds/click.mp3");
        // Removing the popup frees the button and this closure unless held to the end.
        engine::RefPtr<engine::Node> keepPopup(&popup);
        engine::RefPtr<engine::Button> keepButton(&tapped);
        // Switched off before the action runs, so a further tap cannot run it twice.
        tapped.setEnabled(false);
        if (action) {
            action();
        }
        popup.removeFromParent();
    });
    // The buttons are children of the picture, so their positions count from its corner and they
    // follow its pop-in.
    picture.addChild(button, 1, name);
}

} // namespace

engine::RefPtr<PromotionPopup> PromotionPopup::create(
    const EventData& promotion, const engine::Size& windowSize)
{
    engine::RefPtr<PromotionPopup> popup(new PromotionPopup());
    return popup->build(promotion, windowSize) ? popup : nullptr;
}

bool PromotionPopup::build(const EventData& promotion, const engine::Size& windowSize)
{
    // Tested before anything is added, so create can drop the popup and return null.
    auto picture = DevicePicture::sprite(promotion.picture);
    if (!picture) {
        return false;
    }
    setContentSize(windowSize);
    modalLayer(this);
    picture->setPosition(windowSize.width / 2, windowSize.height / 2);
    addChild(picture, 0, "picture");
    const engine::Size size = picture->getContentSize();
    addButton(*this, *picture, "images/EventImages/btn_event_download.png", size.width / 2, 64, "download",
        [url = promotion.url] { engine::Director::getInstance().services().urlOpener().openUrl(url); });
    // The empty action makes this button only remove the popup. On a 600 x 400 picture it sits at
    // (576, 376).
    addButton(
        *this, *picture, "images/CommonImages/btn_close.png", size.width - 24, size.height - 24, "close", {});
    Popup::popIn(*picture);
    return true;
}
