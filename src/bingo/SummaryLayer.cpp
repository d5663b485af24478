/*
 * Assembles the summary popup in a single pass: the dimmed layer first, then a panel whose
 * children are added from back to front, and finally the pop-in. Setup fails only when the layer
 * or the panel cannot be made; another picture or label that fails to load is simply left out. The
 * popup then waits for "Continue", which hands control to the stored callback and takes the layer
 * down.
 */
#include "bingo/SummaryLayer.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/PanelKit.h"
#include "app/Popup.h"
#include "engine/actions/BackOutEase.h"
#include "engine/actions/Delay.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Panel coordinates of the stars, forming a shallow arch that is symmetric about x = 370, the line
// on which the title, number and button are placed. The array's size also sets how many stars are
// drawn.
constexpr std::array<engine::Vec2, 4> kStarSpots { engine::Vec2(280, 350), engine::Vec2(340, 370),
    engine::Vec2(400, 370), engine::Vec2(460, 350) };

} // namespace

engine::RefPtr<SummaryLayer> SummaryLayer::create(
    std::function<void()> callback, int place, int count, bool flag)
{
    engine::RefPtr<SummaryLayer> layer(new SummaryLayer());
    // When `init` fails, the local reference is the last one and frees the half-built layer.
    return layer->init(std::move(callback), place, count, flag) ? layer : nullptr;
}

std::string SummaryLayer::placeSuffix(int place)
{
    switch (place % 10) {
    case 1:
        return "ST";
    case 2:
        return "ND";
    case 3:
        return "RD";
    default:
        return "TH";
    }
}

bool SummaryLayer::init(std::function<void()> callback, int place, int count, bool)
{
    if (!engine::ColorLayer::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance().getWindowSize();
    setContentSize(window);
    setColor(engine::Rgb(0, 0, 0));
    setOpacity(127);
    // Like every popup over a screen, it keeps the touches from the round below: a tap beside its
    // panel must not reach a card or the lobby button.
    modalLayer(this);
    callback_ = std::move(callback);
    // Must be set before `addPlaceBadge` runs, which reads the member instead of taking a
    // parameter.
    place_ = place;
    Common::playEffectSound("sounds/ranked.mp3");

    auto panel = panelkit::bigPanel();
    if (!panel) {
        return false;
    }
    panel->setName("panel");
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel);
    if (auto frame = panelkit::nineSlice(
            "images/CommonImages/frame_inner1_scale9.png", engine::Rect(20, 20, 60, 60), 690, 313)) {
        frame->setPosition(370, 270);
        panel->addChild(frame);
    }
    if (auto ray = engine::Sprite::createFromFile("images/SummaryImages/ray_01.png")) {
        ray->setColor(engine::Rgb(255, 165, 0));
        ray->setOpacity(128);
        ray->setPosition(370, 270);
        ray->setName("ray");
        // 45 degrees a second, so a full turn takes eight seconds.
        ray->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 45)));
        panel->addChild(ray);
    }
    // The title and the button come after the turning rays, so the rays stay behind their words.
    panelkit::addTitle(*panel, "Round Summary", 370, 470);
    addContinue(*panel);
    addStars(*panel, count);
    if (auto word = engine::Sprite::createFromFile("images/SummaryImages/t_bingo.png")) {
        word->setPosition(370, 190);
        panel->addChild(word);
    }
    // The number is not capped by the star spots: a count of 6 reads "6" above four yellow stars.
    if (auto number = panelkit::outlinedNumber(std::to_string(count), 95)) {
        number->setPosition(370, 290);
        number->setName("count");
        panel->addChild(number);
    }
    addPlaceBadge(*panel);
    Popup::popIn(*panel);
    return true;
}

void SummaryLayer::addStars(engine::Node& panel, int count)
{
    // Every spot gets a grey star, and the first `count` spots get a yellow one on top. A count of
    // 2 covers spots 0 and 1; a count of 0 leaves all four grey.
    for (int j = 0; j < static_cast<int>(kStarSpots.size()); ++j) {
        if (auto grey = engine::Sprite::createFromFile("images/SummaryImages/StarGrey.png")) {
            grey->setPosition(kStarSpots[j]);
            panel.addChild(grey);
        }
        if (j >= count) {
            continue;
        }
        if (auto star = engine::Sprite::createFromFile("images/SummaryImages/StarYellow.png")) {
            star->setPosition(kStarSpots[j]);
            // Scale 0 keeps the star invisible until its delay has passed, so the grey one shows
            // meanwhile.
            star->setScale(0);
            star->setName("star" + std::to_string(j));
            // The stars start at 0.5, 0.8, 1.1 and 1.4 seconds and grow for half a second each, so
            // neighbours overlap and the fourth settles at 1.9 seconds.
            star->runAction(engine::Sequence::create(engine::Delay::create(j * 0.3f + 0.5f),
                engine::BackOutEase::create(engine::ScaleTo::create(0.5f, 1.0f))));
            panel.addChild(star);
        }
    }
}

void SummaryLayer::addPlaceBadge(engine::Node& panel)
{
    auto badge = engine::Sprite::createFromFile("images/SummaryImages/frame_place.png");
    if (!badge) {
        return;
    }
    badge->setPosition(143, 325);
    badge->setName("badge");
    panel.addChild(badge);
    if (auto word = panelkit::label("PLACE", panelkit::kItalicFont, 27)) {
        word->setPosition(72, 60);
        badge->addChild(word);
    }
    // The suffix is placed by this number's width, so without the number there is no suffix
    // either.
    auto number = panelkit::outlinedNumber(std::to_string(place_), 55);
    if (!number) {
        return;
    }
    number->setPosition(72, 105);
    number->setName("place");
    badge->addChild(number);
    if (auto suffix = panelkit::label(placeSuffix(place_), panelkit::kItalicFont, 30)) {
        suffix->setOutline(engine::Rgba(100, 50, 25, 255), 1);
        suffix->setAnchor(engine::Vec2(0, 0.5f));
        // The left anchor makes this x the suffix's left edge, and half the number's width pushes
        // it outwards: a width of 40 gives 95, a width of 80 gives 115.
        suffix->setPosition(number->getContentSize().width / 2 + 75, 115);
        suffix->setName("suffix");
        badge->addChild(suffix);
    }
}

void SummaryLayer::addContinue(engine::Node& panel)
{
    auto button = panelkit::blueButton("images/CommonImages/btn_blue_l.png", "Continue");
    if (!button) {
        return;
    }
    button->setPosition(370, 60);
    // A plain `this` is captured because the layer owns the button through the panel; a counted
    // reference would form a cycle.
    button->setClickCallback([this](engine::Button& tapped) {
        Common::playEffectSound(panelkit::kClickSound);
        // Switched off before the callback runs, so a second tap cannot call it twice.
        tapped.setTouchable(false);
        // The callback may drop the layer from its parent; this reference keeps the object valid
        // for `removeFromParent` below.
        engine::RefPtr<SummaryLayer> keepAlive(this);
        if (callback_) {
            callback_();
        }
        removeFromParent();
    });
    panel.addChild(button);
}
