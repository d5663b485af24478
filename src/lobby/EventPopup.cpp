/*
 * Builds a dimmed modal layer around an event picture that is already on the device, with the buy
 * buttons and the close button as children of that picture. A buy button only passes its product
 * to the callback and leaves the popup open; the close button removes the popup.
 */
#include "lobby/EventPopup.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/Popup.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "lobby/DevicePicture.h"

#include <algorithm>
#include <string>

std::size_t EventPopup::buttonCount(const EventData& event)
{
    // With three positions, two names and three products the result is 2, which keeps each index
    // in build() inside all three lists.
    return std::min({ event.buttonPositions.size(), event.buttonNames.size(), event.productIds.size() });
}

engine::RefPtr<EventPopup> EventPopup::create(
    const EventData& event, const engine::Size& windowSize, BuyCallback onBuy)
{
    engine::RefPtr<EventPopup> popup(new EventPopup());
    return popup->build(event, windowSize, std::move(onBuy)) ? popup : nullptr;
}

bool EventPopup::build(const EventData& event, const engine::Size& windowSize, BuyCallback onBuy)
{
    auto picture = DevicePicture::sprite(event.picture);
    // The picture is checked first, because the popup has nothing to show without it.
    if (!picture || !init()) {
        return false;
    }
    setContentSize(windowSize);
    setColor(engine::Rgb(0, 0, 0));
    setOpacity(127);
    modalLayer(this);
    picture->setPosition(windowSize.width / 2, windowSize.height / 2);
    addChild(picture, 1000, "picture");
    for (std::size_t k = 0; k < buttonCount(event); ++k) {
        // The server names the picture; only a plain file name of the event folder is looked up.
        const std::string name = engine::FileSystem::safeFileName(event.buttonNames[k]);
        auto button = name.empty() ? nullptr : engine::Button::create("images/EventImages/" + name);
        if (!button) {
            // A skipped button does not shift the others: if the second of three is left out, the
            // rest are still named "buy0" and "buy2" and keep their own positions and products.
            continue;
        }
        button->setPressZoom(-0.1f);
        button->setPosition(event.buttonPositions[k].x, event.buttonPositions[k].y);
        // The callback and the product are copied into the closure, because the event is only
        // borrowed for the build and taps come later.
        button->setClickCallback([onBuy, product = event.productIds[k]](engine::Button&) {
            if (onBuy) {
                onBuy(product);
            }
        });
        picture->addChild(button, 1, "buy" + std::to_string(k));
    }
    auto close = engine::Button::create("images/CommonImages/btn_close.png");
    if (close) {
        const engine::Size size = picture->getContentSize();
        close->setPressZoom(-0.1f);
        // The position is measured inside the picture, 24 in from its top right corner, so the
        // button fits a picture of any size.
        close->setPosition(size.width - 24, size.height - 24);
        close->setClickCallback([this](engine::Button& tapped) {
            Common::playEffectSound("sounds/click.mp3");
            // Removing the popup frees the button and this closure unless held to the end.
            engine::RefPtr<engine::Node> keepPopup(this);
            engine::RefPtr<engine::Button> keepButton(&tapped);
            tapped.setEnabled(false);
            removeFromParent();
        });
        picture->addChild(close, 2, "close");
    }
    Popup::popIn(*picture);
    return true;
}
