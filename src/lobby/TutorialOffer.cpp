/*
 * Builds the tutorial offer as a modal layer with a box of text and two buttons, and carries out
 * whichever button is tapped. Skip stores the done flag and takes the whole layer away. Continue
 * removes just the box, moves StaticVars::tutorialState to 1 and puts a tappable hotel and a
 * moving arrow on the layer that stays. What create() and build() save, safeWidth_ and
 * firstHotel_, is read only at that later point, to work out where the hotel goes.
 */
#include "lobby/TutorialOffer.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/PanelKit.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "data/StaticVars.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "lobby/LobbyRules.h"

namespace {

// The children's positions are plain numbers that depend on this size: x 310 is half of 620, and
// the buttons at 180 and 420 lie 130 to either side of it. A change of width has to move them too.
constexpr float kBoxWidth = 620;
constexpr float kBoxHeight = 360;
const engine::Rgba kButtonOutline(23, 127, 214, 255);

// Returns null when the kit makes no button; build() then leaves that button out and carries on.
engine::RefPtr<engine::Button> offerButton(const char* picture, const char* title, float x)
{
    auto button = panelkit::blueButton(picture, title, kButtonOutline);
    if (button) {
        button->setPosition(x, 64);
        // The two buttons stand 240 points apart: a little smaller, they keep a gap between them.
        button->setScale(0.9f);
    }
    return button;
}

} // namespace

engine::RefPtr<TutorialOffer> TutorialOffer::create(float safeWidth, HotelPoint firstHotel)
{
    engine::RefPtr<TutorialOffer> offer(new TutorialOffer());
    // Stored before build() but not called there: the street may still scroll before the player
    // taps Continue.
    offer->firstHotel_ = std::move(firstHotel);
    return offer->build(safeWidth) ? offer : nullptr;
}

bool TutorialOffer::build(float safeWidth)
{
    if (!engine::Node::init()) {
        return false;
    }
    safeWidth_ = safeWidth;
    setName("tutorialOffer");
    modalLayer(this);
    // The box's own size is 579 x 204; its centre slice runs from (100, 50) over 379 x 104.
    auto box = panelkit::nineSlice(
        "images/TutorialImages/tutorial_pop3.png", engine::Rect(100, 50, 379, 104), kBoxWidth, kBoxHeight);
    // The box is the one piece the offer cannot do without. A missing title, text or button is
    // merely skipped.
    if (!box) {
        return false;
    }
    box->setName("box");
    addChild(box);
    if (auto title
        = panelkit::label("Game Tutorial", panelkit::kItalicFont, 32, engine::Rgba(161, 100, 2, 255))) {
        title->setPosition(310, 296);
        box->addChild(title);
    }
    if (auto text = panelkit::paragraph(
            "Welcome to Pellamor!\nThis quick guide will help you\nlearn to play this game with ease!",
            panelkit::kItalicFont, 28, engine::Rgba(0, 0, 0, 255))) {
        // Anchored at its top edge, the text hangs down from y 256, so more lines grow towards the
        // buttons and not up into the title at 296.
        text->setAnchor(engine::Vec2(0.5f, 1));
        text->setPosition(310, 256);
        box->addChild(text);
    }
    if (auto skipButton = offerButton("images/CommonImages/btn_blue.png", "Skip", 180)) {
        skipButton->setClickCallback([this](engine::Button&) {
            Common::playEffectSound(panelkit::kClickSound);
            skip();
        });
        box->addChild(skipButton);
    }
    if (auto continueButton = offerButton("images/CommonImages/btn_blue_l.png", "Continue", 420)) {
        continueButton->setClickCallback([this](engine::Button&) {
            Common::playEffectSound(panelkit::kClickSound);
            pointAtFirstHotel();
        });
        box->addChild(continueButton);
    }
    return true;
}

void TutorialOffer::skip()
{
    engine::KeyValueStore& store = engine::Director::getInstance().services().keyValueStore();
    store.setBool(kDoneKey, true);
    // Flushed right after the flag is set, so the choice does not wait for some later write.
    store.flush();
    // Leaving the parent may drop the last other reference; this one holds the layer until the
    // method ends.
    engine::RefPtr<TutorialOffer> keep(this);
    removeFromParent();
}

// The box goes, the touch-swallowing layer stays: only the first hotel, drawn over the street's own,
// can be tapped now.
void TutorialOffer::pointAtFirstHotel()
{
    // Members are still used after the box goes, together with the button whose tap led here, so
    // the layer is held until the end.
    engine::RefPtr<TutorialOffer> keep(this);
    removeChildNamed("box");
    StaticVars::tutorialState = 1;
    const LobbyRules::Point first = LobbyRules::hotelPosition(0);
    const float streetBottom = LobbyRules::kStreetHeight / 2;
    // Turns street coordinates into this layer's, whose origin is the screen centre: with a
    // safeWidth_ of 960, a hotel at x 480 gets x 0. It serves when no hotel point was given.
    const engine::Vec2 unscrolled(first.x - safeWidth_ / 2, first.y - streetBottom);
    // On the street's own hotel wherever the street stands (a frame with side insets moves it).
    const engine::Vec2 at = firstHotel_ ? worldToLocal(firstHotel_()) : unscrolled;
    if (auto hotel = engine::Button::create("images/MainImages/hotel_1.png")) {
        hotel->setPressZoom(0.05f);
        hotel->setPosition(at);
        hotel->setName("hotel");
        hotel->setClickCallback([](engine::Button& tapped) {
            Common::playEffectSound(panelkit::kClickSound);
            // A second tap during the scene change would otherwise ask for the same switch again.
            tapped.setTouchable(false);
            SceneSwitch::go(SceneChange::LobbyToCardSelect, ScreenRegistry::scenes().cardSelect(0));
        });
        addChild(hotel);
    }
    if (auto arrow = engine::Sprite::createFromFile("images/TutorialImages/tutorial_arrow.png")) {
        // The position marks the arrow's left edge at mid height. With the unscrolled hotel
        // position first.x and first.y cancel out, which leaves (580 - safeWidth_ / 2, 360 -
        // streetBottom).
        arrow->setAnchor(engine::Vec2(0, 0.5f));
        // To the hotel's right, as far from it as on the unscrolled street.
        arrow->setPosition(at + engine::Vec2(580 - first.x, 360 - first.y));
        arrow->setName("arrow");
        // One round takes 0.6 s: 0.3 s narrower, taller and 10 points to the left, then 0.3 s
        // back. The two moves add up to zero, so the arrow does not drift over the 100000 rounds.
        arrow->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.3f, 0.8f, 1.3f),
                                         engine::MoveBy::create(0.3f, engine::Vec2(-10, 0))),
                engine::Spawn::create(
                    engine::ScaleTo::create(0.3f, 1.0f), engine::MoveBy::create(0.3f, engine::Vec2(10, 0)))),
            100000));
        addChild(arrow);
    }
}
