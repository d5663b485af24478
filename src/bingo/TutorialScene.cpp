/*
 * Runs the scripted first game as a chain of steps around the tutorial card. `build` lays out the
 * screen and sets a timer for the first `nextStep`; each step then shows its board or bubble, or
 * opens what the player is to tap, and the answer leads to the next one. `step_` is the place in
 * the script, and `waitingForDaub_` tells whether a daub may advance it. The last board reports
 * the finish to the server, and the reply handler leaves for the lobby.
 */
#include "bingo/TutorialScene.h"

#include "app/PanelKit.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "data/StaticVars.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/SheetCache.h"
#include "engine/render/TextureCache.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <algorithm>
#include <cstdio>

namespace {

using engine::RefPtr;
using engine::Rgba;
using engine::Vec2;

constexpr const char* kGameSheet = "images/Pack/Game.plist";
constexpr const char* kGameTexture = "images/Pack/Game.pvr.ccz";
constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kClickSound = "sounds/click.mp3";
constexpr const char* kPopupPicture = "images/TutorialImages/tutorial_pop3.png";
constexpr float kPopupWidth = 579;
constexpr float kPopupHeight = 204;
constexpr Rgba kBoardTitleColor { 161, 100, 2, 255 };
constexpr Rgba kBlack { 0, 0, 0, 255 };
// One highlight loop fades out and back in 0.4 seconds, so 30000 loops last 12000 seconds, more
// than three hours.
constexpr unsigned kLongLoops = 30000;
constexpr int kArrowPulseTag = 21;
// `callNumber` builds its sound name from the number, m_16.mp3 for 16, so a number added to the
// script needs its own entry here to be preloaded.
constexpr const char* kPreloadedEffects[] = { "sounds/item_drop.mp3", "sounds/item_get.mp3",
    "sounds/m_ready_go.mp3", "sounds/m_bingo_1.mp3", "sounds/m_bingo_2.mp3", "sounds/switch_card.mp3",
    "sounds/poweritem_use.mp3", "sounds/poweritem.mp3", "sounds/daub.mp3", "sounds/card_change.mp3",
    "sounds/m_3.mp3", "sounds/m_16.mp3", "sounds/m_56.mp3", "sounds/m_64.mp3" };

// A missing frame gives an empty sprite instead of null, which is why the power button code uses
// its highlight, rays and icon without testing them.
RefPtr<engine::Sprite> frameSprite(const char* frame, Vec2 at, bool visible)
{
    auto sprite = engine::Sprite::createFromFrameName(frame);
    if (!sprite) {
        sprite = engine::Sprite::create();
    }
    sprite->setPosition(at);
    sprite->setVisible(visible);
    return sprite;
}

// A centred label a little wider than its text, so the last italic letter is not cut.
RefPtr<engine::Label> makeLabel(const std::string& text, const char* font, float size, Rgba color)
{
    auto label = panelkit::label(text, font, size, color);
    if (label) {
        // The extra width is half the font size, 16 at size 32. A null label is passed through,
        // and the callers test for it.
        label->setBox(label->getContentSize().width + size / 2, 0);
        label->setHAlign(engine::Label::HAlign::Center);
    }
    return label;
}

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

} // namespace

RefPtr<engine::Scene> TutorialScene::scene()
{
    return makeScene<TutorialScene>();
}

// Gives null when either the base set-up or `build` fails, so a caller gets a complete screen or
// none.
RefPtr<TutorialScene> TutorialScene::create()
{
    RefPtr<TutorialScene> screen(new TutorialScene());
    return screen->init() && screen->build() ? screen : nullptr;
}

// For user 7 the text starts with 7::0::, goes on with `kRewardCoins` and ends in ten zeros. The
// user id is itself the first of the thirteen fields, which puts the coins third.
std::string TutorialScene::finishFields(int userId)
{
    // The round report's thirteen tallies: only the coins won (the third) are set.
    return ServerRequest::fields("%d::0::%d::0::0::0::0::0::0::0::0::0::0", userId, kRewardCoins);
}

bool TutorialScene::build()
{
    setName("TutorialScene");
    contentNode->setName("content");
    // Loaded before the builders run, because they create sprites and the power button from frame
    // names. `onExit` drops it again.
    engine::SheetCache::shared().loadSheet(kGameSheet);
    for (const char* effect : kPreloadedEffects) {
        services().audio().preloadEffect(effect);
    }
    buildBackground();
    buildTopBar();
    buildPowerButton();
    buildCards();
    buildGuides();
    // These five are used later without a null test, so the screen is refused when one is missing.
    // The tray, the meter and the labels may be absent; the code that uses them checks first.
    if (!card_ || !powerButton_ || !popup_ || !arrow_ || !shadow_) {
        return false;
    }
    scheduleOnce([this](float) { nextStep(); }, 0.5f, "firstStep");
    return true;
}

void TutorialScene::buildBackground()
{
    auto background = engine::Sprite::createFromFile("images/BackgroundImages/game_bg.jpg");
    if (!background) {
        return;
    }
    background->setPosition(Vec2(winWidth / 2, winHeight / 2));
    const engine::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The larger ratio makes the picture cover the window, cutting off what sticks out. A 800
        // x 600 picture in a 1000 x 600 window gets max(1.25, 1) = 1.25 and becomes 1000 x 750.
        // The size test above keeps the division away from zero.
        background->setScale(std::max(winWidth / size.width, winHeight / size.height));
    }
    addChild(background, 0, "background");
}

void TutorialScene::buildTopBar()
{
    const float y = winHeight - 57;
    // The lobby and shop buttons of the round, shown as plain pictures: the tutorial cannot be left.
    if (auto lobby = engine::Sprite::createFromFile("images/CommonImages/btn_lobby.png")) {
        lobby->setPosition(Vec2(54, y));
        contentNode->addChild(lobby, 0, "lobby");
    }
    if (auto shop = engine::Sprite::createFromFile("images/CommonImages/btn_shop.png")) {
        shop->setPosition(Vec2(167, y));
        contentNode->addChild(shop, 0, "shop");
    }
    ballTray_ = engine::Sprite::createFromFile("images/CommonImages/nball_bg.png");
    if (ballTray_) {
        ballTray_->setPosition(Vec2(503, winHeight - 63));
        contentNode->addChild(ballTray_, 0, "ballTray");
    }
}

void TutorialScene::buildPowerButton()
{
    using namespace engine;
    powerButton_ = Button::create("btn_poweritem_game.png", "", "", PictureSource::Frame);
    if (!powerButton_) {
        return;
    }
    powerButton_->setTitleFont(kItalicFont, 24);
    powerButton_->setTitleTextColor(Rgb(255, 255, 255));
    powerButton_->setTitleBox(Size(0, 36));
    powerButton_->setTitleOffset(Vec2(0, -34));
    powerButton_->setTitle("POWER ITEM");
    powerButton_->setPressZoom(0.1f);
    powerButton_->setPosition(Vec2(safeWidth - 98, winHeight - 57));
    powerButton_->setClickCallback([this](Button& tapped) {
        playEffectSound(kClickSound);
        menuActionItem(&tapped);
    });
    contentNode->addChild(powerButton_, 10, "power");

    const Size size = powerButton_->getContentSize();
    meterBackground_ = frameSprite("poweritem_bg.png", Vec2(88, 60), true);
    powerButton_->addChild(meterBackground_, 0, "meterBackground");
    meter_ = ProgressBar::createFromFrameName("poweritem_bar_b.png");
    if (meter_) {
        meter_->setPosition(Vec2(109, 59.5f));
        meter_->setPercentage(0);
        powerButton_->addChild(meter_, 1, "meter");
    }
    // Back to front the button holds the meter at 0 and 1, the highlight at 6, the rays at 9, the
    // item icon at 10 and this plate at 11, so the count stays readable over the glow.
    auto plate = frameSprite("poweritem_nbg.png", Vec2(154, 84), true);
    powerButton_->addChild(plate, 11, "countPlate");
    itemCount_ = makeLabel("1", kBoldFont, 27, Rgba(255, 216, 0, 255));
    if (itemCount_) {
        itemCount_->setPosition(Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
        plate->addChild(itemCount_, 0, "count");
    }
    highlight_ = frameSprite("poweritem_highlight.png", Vec2(size.width / 2, size.height / 2), false);
    powerButton_->addChild(highlight_, 6, "highlight");
    rays_ = frameSprite("poweritem_ray1.png", Vec2(size.width / 2, 62), false);
    powerButton_->addChild(rays_, 9, "rays");
    itemIcon_ = frameSprite("p_item_03.png", Vec2(size.width / 2, 71), false);
    powerButton_->addChild(itemIcon_, 10, "itemIcon");
}

void TutorialScene::buildCards()
{
    auto area = engine::Node::create();
    area->setContentSize(engine::Size(764, 525));
    area->setAnchor(Vec2(0.5f, 0.5f));
    // Centred in what remains after 196 on the right, the power button's column, and 115 at the
    // top, the bar with the ball tray.
    area->setPosition(Vec2((safeWidth - 196) / 2, (winHeight - 115) / 2));
    contentNode->addChild(area, 1, "cards");
    // The card fills the left half: its right edge is 10 + 372 = 382, half of the area's 764.
    card_ = TutorialCard::create(engine::Rect(10, 10, 372, 505), this);
    if (card_) {
        area->addChild(card_, 0, "card");
    }
    // The right half holds the guide's bubbles; an empty card board behind them would only be a
    // translucent box with nothing in it.
}

void TutorialScene::buildGuides()
{
    // The guide pieces are made once, hidden, and then moved about by the steps. Their order is
    // shadow 20, arrow 21, popup 22, above the cards at 1 and the power button at 10 and below the
    // patterns board at 100.
    popup_ = engine::NineSliceSprite::createFromFile(kPopupPicture);
    if (popup_) {
        popup_->setContentSize(engine::Size(kPopupWidth, kPopupHeight));
        popup_->setVisible(false);
        contentNode->addChild(popup_, 22, "popup");
        popupText_
            = engine::Label::create(" ", kItalicFont, 25, engine::Size(), engine::Label::HAlign::Center);
        if (popupText_) {
            popupText_->setTextColor(kBlack);
            popupText_->setAnchor(Vec2(0.5f, 0.5f));
            popupText_->setPosition(Vec2(kPopupWidth / 2, kPopupHeight / 2));
            popup_->addChild(popupText_, 0, "text");
        }
    }
    shadow_ = engine::Sprite::createFromFile("images/TutorialImages/tutorial_shadow.png");
    if (shadow_) {
        shadow_->setVisible(false);
        contentNode->addChild(shadow_, 20, "shadow");
    }
    arrow_ = engine::Sprite::createFromFile("images/TutorialImages/tutorial_arrow.png");
    if (arrow_) {
        arrow_->setVisible(false);
        contentNode->addChild(arrow_, 21, "arrow");
    }
}

void TutorialScene::onEnter()
{
    Common::onEnter();
    StaticVars::s_bgmVolume = 0.3f;
    playBackgroundMusic(StaticVars::backgroundMusic);
}

void TutorialScene::onExit()
{
    // Lets go of the scene's own references to the balls before their sheet and texture leave the
    // caches. The sheet is loaded in `build`, and `onEnter` does not load it again, so a scene
    // object is meant for one visit.
    balls_.clear();
    engine::SheetCache::shared().removeSheet(kGameSheet);
    engine::TextureCache::shared().remove(kGameTexture);
    Common::onExit();
}

// Turns a point of the fixed design layout into a point on the real screen by centring the layout.
// With a safe width 100 larger than `kDesignWidth`, x moves right by 50; on a smaller screen the
// shift is negative.
Vec2 TutorialScene::design(float x, float y) const
{
    return Vec2(x + (safeWidth - kDesignWidth) / 2, y + (winHeight - kDesignHeight) / 2);
}

// The popup grows with its text up to its picture's size, so it hides as little of the card as it can.
void TutorialScene::showPopup(float x, float y, const std::string& text)
{
    popup_->setPosition(design(x, y));
    popup_->setVisible(true);
    if (!popupText_) {
        return;
    }
    // Measured unboxed, then laid out centred in a box a little wider (italic letters lean out).
    popupText_->setBox(0, 0);
    popupText_->setText(text);
    const engine::Size textSize = popupText_->getContentSize();
    // The limit leaves 10 free on each side of the widest popup. Text 400 wide gets a box of 424;
    // text wider than 535 is held to 559.
    popupText_->setBox(std::min(textSize.width + 24, kPopupWidth - 20), 0);
    // Text 400 wide and 100 high gives a popup of 470 x 150, while a short line falls back to 300
    // x 110. `textSize` is the unboxed measure, taken before the box was set.
    const engine::Size size(std::clamp(textSize.width + 70, 300.0f, kPopupWidth),
        std::clamp(textSize.height + 50, 110.0f, kPopupHeight));
    popup_->setContentSize(size);
    popupText_->setPosition(Vec2(size.width / 2, size.height / 2));
}

void TutorialScene::showShadow(float x, float y)
{
    shadow_->setPosition(design(x, y));
    shadow_->setVisible(true);
}

// The arrow points left at its target (or, mirrored, right) and pulses towards it.
void TutorialScene::pointAt(Vec2 at, bool mirrored)
{
    using namespace engine;
    // A pulse stopped halfway leaves the arrow shifted and stretched, so scale and position are
    // set anew below. They must be set before the new pulse starts, as its moves are relative to
    // where the arrow stands.
    arrow_->stopActionWithTag(kArrowPulseTag);
    arrow_->setAnchor(Vec2(mirrored ? 1.0f : 0.0f, 0.5f));
    arrow_->setMirroredX(mirrored);
    arrow_->setScale(1);
    arrow_->setPosition(at);
    arrow_->setVisible(true);
    // Each loop moves 10 towards the target and 10 back, so the arrow does not drift however long
    // it pulses.
    const Vec2 towards(mirrored ? 10.0f : -10.0f, 0);
    auto pulse = RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.3f, 0.7f, 1.3f), MoveBy::create(0.3f, towards)),
            Spawn::create(ScaleTo::create(0.3f, 1.0f, 1.0f), MoveBy::create(0.3f, Vec2(-towards.x, 0)))));
    pulse->setTag(kArrowPulseTag);
    arrow_->runAction(pulse);
}

// The arrow comes from the left to the BINGO button's left end: pointing left from its right end,
// it would lie over CHANGE.
void TutorialScene::pointAtBingo()
{
    engine::Button* bingo = card_->bingoButton();
    // The button sits inside the card, the arrow in `contentNode`, so the centre goes through
    // world coordinates to reach the arrow's own space.
    const Vec2 centre = contentNode->worldToLocal(bingo->localToWorld(
        Vec2(bingo->getContentSize().width / 2, bingo->getContentSize().height / 2)));
    // The content size ignores the button's scale, so it is multiplied in. The arrow's tip then
    // lies 6 inside the left end: a button 180 wide at scale 1 puts it 84 left of the centre.
    const float halfWidth = bingo->getContentSize().width * bingo->getScale() / 2;
    pointAt(Vec2(centre.x - halfWidth + 6, centre.y), true);
}

// Opens one daub step. The number is called first, so `currentNumber_` is already set when the
// cell takes touches. The cell passed in must carry the number now at the end of `numbersToCall_`:
// the order of that list and the cells 2, 8 and 15 in `nextStep` have to change together.
void TutorialScene::callAndEnable(int cell)
{
    callNumber();
    card_->enableCell(cell);
    waitingForDaub_ = true;
}

// Plays the step that `step_` names, then moves on by one. In this class it is called by two
// timers, by Continue on the patterns board and by an awaited daub. Steps 4 to 6 set no daub wait,
// so `onDaubConfirmed` cannot advance them.
void TutorialScene::nextStep()
{
    switch (step_) {
    case 0:
        showPatternsBoard();
        break;
    case 1:
        callAndEnable(2);
        showPopup(540, 273, "Daub on the numbers\nas they are called.");
        showShadow(52, 273);
        pointAt(design(84, 273), false);
        break;
    case 2:
        callAndEnable(8);
        showPopup(600, 341,
            "You get bonus items as you daub\non cells with items on them.\nFor now you get extra coins.");
        showShadow(120, 341);
        pointAt(design(154, 341), false);
        break;
    case 3:
        callAndEnable(15);
        showPopup(600, 325,
            "Every number you daub helps you\nfill your Power Item boost meter.\nDaub this to fill the "
            "meter!");
        showShadow(260, 131);
        pointAt(design(294, 131), false);
        break;
    case 4:
        // Set before the animation starts, because the button's title is chosen from `itemReady_`,
        // and a tap on the button is ignored while it is 0.
        itemReady_ = static_cast<int>(ItemType::SingleCell);
        setPowerButtonAnimation(true);
        card_->enableCell(23);
        showPopup(600, 380,
            "Power Items are ready to use\nevery 3 daubed numbers.\nUse Power Items to increase\nyour chances "
            "of "
            "Bingo!");
        // The shadow marks a cell, and no later step points at one, so it stays hidden from here
        // on. The arrow's tip stops 94 left of the power button's centre.
        shadow_->setVisible(false);
        pointAt(Vec2(safeWidth - 192, winHeight - 57), true);
        break;
    case 5:
        // Calls a number without setting `waitingForDaub_`: this step is about the change button,
        // and a daub must not skip it.
        callNumber();
        card_->changeButton()->setTouchable(true);
        showPopup(600, 220,
            "You seem to have no good card\nthis round. You can change your\ncard with Bingo Chips for "
            "better\n"
            "chances of getting Bingo instantly!");
        pointAt(design(364, 40), false);
        break;
    case 6:
        card_->bingoButton()->setTouchable(true);
        showPopup(600, 220, "You have a Bingo!\nTap BINGO to win this round!");
        pointAtBingo();
        break;
    case 7:
        popup_->setVisible(false);
        arrow_->stopAllActions();
        arrow_->setVisible(false);
        // The pause leaves the bingo in view for two seconds. By the time the timer fires, `step_`
        // has become 8, so it opens the completed board.
        scheduleOnce([this](float) { nextStep(); }, 2, "completed");
        break;
    case 8:
        showCompletedBoard();
        break;
    default:
        return;
    }
    // Raised only after the step has run, so a step must not call `nextStep` directly: it would
    // play itself again. Timers and taps come later and find the new value. Past step 8 the
    // default case returns first, and further calls change nothing.
    ++step_;
}

void TutorialScene::callNumber()
{
    using namespace engine;
    // With no number left or no tray, nothing changes, `currentNumber_` included.
    if (numbersToCall_.empty() || !ballTray_) {
        return;
    }
    const std::size_t n = balls_.size();
    // Moves the earlier balls one place to the right. `balls_` runs from oldest to newest, so with
    // two balls the older goes to 65 + 168 = 233 and the newer to 65 + 84 = 149, leaving the place
    // at 55 for the new one. Old actions are stopped first so that two moves do not pull at the
    // same ball.
    for (std::size_t i = 0; i < n; ++i) {
        balls_[i]->stopAllActions();
        balls_[i]->runAction(
            Spawn::create(MoveTo::create(0.2f, Vec2(65.0f + 84.0f * static_cast<float>(n - i), 10)),
                ScaleTo::create(0.2f, 0.8f)));
    }
    // Numbers are taken from the back, so the list holds them in reverse order of calling.
    currentNumber_ = numbersToCall_.back();
    numbersToCall_.pop_back();
    char frame[32];
    // Fifteen numbers share a ball picture. Taking 1 off first keeps the ends of a group together:
    // 15 gives 14 / 15 + 1 = 1, and 16 gives 15 / 15 + 1 = 2.
    std::snprintf(frame, sizeof frame, "ball_%d.png", (currentNumber_ - 1) / 15 + 1);
    RefPtr<Sprite> ball = Sprite::createFromFrameName(frame);
    if (!ball) {
        ball = Sprite::create();
    }
    ball->setAnchor(Vec2(0.5f, 0));
    ball->setPosition(Vec2(55, 10));
    ball->setOpacity(0);
    ball->setScale(0.5f);
    if (auto number = makeLabel(std::to_string(currentNumber_), kBoldFont, 35, kBlack)) {
        number->setPosition(Vec2(41, 30));
        ball->addChild(number, 0, "number");
    }
    ball->runAction(Spawn::create(FadeIn::create(0.3f), ScaleTo::create(0.3f, 1.0f)));
    ballTray_->addChild(ball, 1, currentNumber_);
    balls_.push_back(ball);
    char sound[32];
    std::snprintf(sound, sizeof sound, "sounds/m_%d.mp3", currentNumber_);
    playEffectSound(sound);
    // One ball is added per call, so removing one is enough to hold the limit. The front is the
    // oldest; it must leave both the tray and the list, or it would be moved again at the next
    // call.
    if (balls_.size() > kBallsKept) {
        balls_.front()->removeFromParent();
        balls_.erase(balls_.begin());
    }
}

void TutorialScene::onDaubConfirmed()
{
    // Only the three daub steps wait for a daub; cell 23 is enabled early and must not skip a step.
    if (!waitingForDaub_) {
        return;
    }
    // Cleared before `nextStep`, which may set it again for the following daub step. Clearing it
    // afterwards would make that step ignore its daub.
    waitingForDaub_ = false;
    meterValue_ += kMeterStep;
    if (meter_) {
        meter_->stopAllActions();
        meter_->runAction(engine::ProgressTo::create(0.2f, meterValue_));
    }
    // -1 is no ball number, so nothing counts as called until `nextStep` calls the next one.
    currentNumber_ = -1;
    nextStep();
}

// Switches the power button between its meter and the glowing item. It first stops whatever is
// running, so it can be called in either state. Switching on reads `itemReady_`, which must be set
// beforehand.
void TutorialScene::setPowerButtonAnimation(bool on)
{
    using namespace engine;
    for (Sprite* sprite : { highlight_.get(), rays_.get() }) {
        sprite->stopAllActions();
        sprite->setVisible(on);
    }
    itemIcon_->stopAllActions();
    itemIcon_->setScale(1);
    meterBackground_->setVisible(!on);
    if (meter_) {
        meter_->setVisible(!on);
    }
    if (!on) {
        powerButton_->setTitle("POWER ITEM");
        return;
    }
    playEffectSound("sounds/poweritem.mp3");
    itemIcon_->setFrameName("p_item_03.png");
    itemIcon_->setVisible(true);
    itemIcon_->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f))));
    // The fade may have been stopped at any opacity, so the loop starts again from fully visible.
    highlight_->setOpacity(255);
    highlight_->runAction(
        Repeat::create(Sequence::create(FadeTo::create(0.2f, 0), FadeTo::create(0.2f, 255)), kLongLoops));
    std::vector<RefPtr<RefCounted>> frames;
    // A frame missing from the sheet is left out, and without a sequence the rays simply stand
    // still.
    for (const char* name : { "poweritem_ray1.png", "poweritem_ray2.png" }) {
        if (auto frame = SheetCache::shared().find(name)) {
            frames.emplace_back(frame.get());
        }
    }
    if (auto sequence = FrameSequence::create(std::move(frames), 0.2f)) {
        rays_->runAction(Repeat::create(FrameAnimation::create(sequence), kLongLoops));
    }
    powerButton_->setTitle(itemReady_ == static_cast<int>(ItemType::SingleCell) ? "Single Cell" : "NO ITEM");
}

void TutorialScene::menuActionItem(engine::Node*)
{
    // Ignores taps until step 4 sets the item ready. It is put back to 0 below and the button is
    // disabled, so the item fires once.
    if (itemReady_ == 0) {
        return;
    }
    card_->setItem(ItemType::SingleCell);
    playEffectSound("sounds/poweritem_use.mp3");
    meterValue_ = 0;
    if (meter_) {
        meter_->stopAllActions();
        if (auto picture = meter_->getPicture()) {
            picture->setFrameName("poweritem_bar_r.png");
        }
        // Drains the meter from full to empty over 18 seconds. The meter is still hidden at this
        // point; `setPowerButtonAnimation(false)` below shows it again and leaves this action
        // running.
        meter_->runAction(engine::ProgressFromTo::create(18, 100, 0));
    }
    powerButton_->setEnabled(false);
    if (itemCount_) {
        itemCount_->setText("0");
    }
    // Hidden here because switching the animation off stops the icon but does not hide it.
    itemIcon_->setVisible(false);
    itemReady_ = 0;
    setPowerButtonAnimation(false);
}

// Gives the bare panel shared by both boards, 620 wide, which is why they centre their contents at
// 310. The caller fills it and adds it to the screen; null means the picture could not be loaded.
RefPtr<engine::NineSliceSprite> TutorialScene::board(float height, int tag)
{
    auto panel = engine::NineSliceSprite::createFromFile(kPopupPicture);
    if (!panel) {
        return nullptr;
    }
    panel->setContentSize(engine::Size(620, height));
    panel->setPosition(Vec2(safeWidth / 2, winHeight / 2));
    panel->setTag(tag);
    return panel;
}

RefPtr<engine::Button> TutorialScene::continueButton(float x, float y)
{
    auto button
        = panelkit::blueButton("images/CommonImages/btn_blue_l.png", "Continue", Rgba(23, 127, 214, 255));
    if (button) {
        button->setPosition(Vec2(x, y));
    }
    return button;
}

void TutorialScene::showPatternsBoard()
{
    auto panel = board(464, kPatternsBoardTag);
    if (!panel) {
        return;
    }
    const float half = 310;
    if (auto patterns = engine::Sprite::createFromFile("images/TutorialImages/tutorial_win_pattern.png")) {
        patterns->setPosition(Vec2(300, 232));
        panel->addChild(patterns, 0, "patterns");
    }
    if (auto title = makeLabel("13 Ways To Win!", kItalicFont, 32, kBoardTitleColor)) {
        title->setPosition(Vec2(half, 410));
        panel->addChild(title, 1, "title");
    }
    if (auto subtitle = makeLabel("Winning Patterns", kItalicFont, 25, kBlack)) {
        subtitle->setPosition(Vec2(half, 380));
        panel->addChild(subtitle, 1, "subtitle");
    }
    if (auto button = continueButton(half, 63)) {
        // A plain pointer, because a counted one would form a circle: the panel owns the button,
        // the button its callback, and the callback the panel. It stays valid as long as the
        // button is in the panel.
        engine::Node* raw = panel.get();
        button->setClickCallback([this, raw](engine::Button& tapped) {
            playEffectSound(kClickSound);
            tapped.setEnabled(false);
            engine::RefPtr<engine::Node> keep(raw); // holds the button until its tap is over
            raw->removeFromParent();
            nextStep();
        });
        panel->addChild(button, 2, "Continue");
    }
    // The board unfolds from a flat line to full height in 0.3 seconds.
    panel->setScaleY(0);
    panel->runAction(engine::ScaleTo::create(0.3f, 1, 1));
    contentNode->addChild(panel, 100, "patternsBoard");
}

void TutorialScene::showCompletedBoard()
{
    auto panel = board(360, kCompletedBoardTag);
    if (!panel) {
        return;
    }
    const float half = 310;
    if (auto title = makeLabel("Tutorial Completed", kItalicFont, 30, kBoardTitleColor)) {
        title->setPosition(Vec2(half, 296));
        panel->addChild(title, 1, "title");
    }
    // The 100 in this text is typed in, while the report sends `kRewardCoins`; change the two
    // together.
    auto message
        = engine::Label::create("Congratulations on completing the tutorial!\nAs a reward you get 100 "
                                "coins!\nEnter the first hotel\nand play more BINGO!",
            kItalicFont, 27, engine::Size(), engine::Label::HAlign::Center);
    if (message) {
        message->setTextColor(kBlack);
        // Anchored at its top edge, so the four lines grow downwards from 256 and stay clear of
        // the title at 296.
        message->setAnchor(Vec2(0.5f, 1));
        message->setPosition(Vec2(half, 256));
        panel->addChild(message, 1, "message");
    }
    if (auto button = continueButton(half, 64)) {
        // It answers the release of the touch and only once: a second report must never leave.
        button->setTouchCallback([this](engine::Button& tapped, engine::Button::TouchPhase phase) {
            if (phase != engine::Button::TouchPhase::Ended || finishSent_) {
                return;
            }
            tapped.setTouchable(false);
            playEffectSound(kClickSound);
            sendFinish();
        });
        panel->addChild(button, 23, "Continue");
    }
    contentNode->addChild(panel, kCompletedBoardZOrder, "completedBoard");
}

void TutorialScene::sendFinish()
{
    // Set before the request leaves and not reset in this class, so another release of the
    // Continue button sends nothing.
    finishSent_ = true;
    const int userId = UserData::getInstance()->playerData.userId;
    RequestSender(services().httpClient(), *this)
        .send(
            ServerRequest::create(ServerEndpoint::FinishGame, finishFields(userId)),
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onHttpRequestCompleted_FinishGame(client, response);
            },
            Indicator::None);
}

void TutorialScene::onHttpRequestCompleted_FinishGame(engine::HttpClient*, engine::HttpResponse* response)
{
    ReplyCheck::Result result = ReplyCheck::check(response, true, true);
    // The player goes on to the lobby whatever the reply is. Only a good reply updates the profile
    // and marks the tutorial as done; after a failed one both the state in memory and the stored
    // flag stay as they were.
    if (result) {
        UserData& profile = *UserData::getInstance();
        profile.refreshWithResponsePacket(*result.packet);
        profile.initRewardData();
        StaticVars::tutorialState = 3;
        engine::KeyValueStore& store = services().keyValueStore();
        store.setBool("didTutorial", true);
        // Writes the flag out before the scene changes, so it does not depend on a later flush.
        store.flush();
    }
    stopIndicator();
    SceneSwitch::go(SceneChange::TutorialToLobby, ScreenRegistry::scenes().lobby());
}
