/*
 * Draws a button that shows a filling gauge, an animated item offer or a red bar draining during a
 * cool-down. Gauge and offer exclude each other: setOfferDisplay hides the bar and its background
 * while the offer is on and brings them back afterwards. The item's icon is shown and hidden by
 * separate calls, so a full offer needs showOfferIcon as well as setOfferDisplay. Filling and
 * draining share one action tag on the bar, which lets either replace the other. When to switch is
 * left to the caller, as no timing or item state is kept here.
 */
#include "bingo/PowerItemButton.h"

#include "bingo/RoundServices.h"
#include "deal/ItemKindDraw.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/SheetCache.h"

#include <cstdio>
#include <vector>

namespace {

using engine::RefPtr;
using engine::Vec2;

constexpr const char* kBlueBar = "poweritem_bar_b.png";
constexpr const char* kRedBar = "poweritem_bar_r.png";
constexpr int kGaugeActionTag = 77;
// Stands in for an endless repeat: the highlight's cycle of 0.4 s times 30000 gives 12000 s, over
// three hours. The animations are really ended by stopAllActions.
constexpr unsigned kLongLoops = 30000;
constexpr unsigned kPulseLoops = 100000;

RefPtr<engine::Sprite> frameSprite(const char* name, Vec2 position, bool visible)
{
    auto sprite = engine::Sprite::createFromFrameName(name);
    sprite->setAnchor(Vec2(0.5f, 0.5f));
    sprite->setPosition(position);
    sprite->setVisible(visible);
    return sprite;
}

} // namespace

RefPtr<PowerItemButton> PowerItemButton::create(int count)
{
    RefPtr<PowerItemButton> button(new PowerItemButton());
    return button->initPowerButton(count) ? button : nullptr;
}

std::string PowerItemButton::itemTitle(ItemType kind)
{
    switch (kind) {
    case ItemType::Coins:
        return "Coins";
    case ItemType::Chips:
        return "Bingo Chip";
    case ItemType::SingleCell:
        return "Single Cell";
    case ItemType::DoubleCell:
        return "Double Cell";
    case ItemType::InstantBingo:
        return "Instant Bingo";
    case ItemType::Chest:
        return "Treasure Chest";
    // ItemType::None ends up here, as does a kind that has no title of its own above.
    default:
        return "NO ITEM";
    }
}

bool PowerItemButton::initPowerButton(int count)
{
    using namespace engine;
    if (!initButton("btn_poweritem_game.png", "", "", PictureSource::Frame)) {
        return false;
    }
    setTitleFont("fonts/NotoSansDisplay-BoldItalic.ttf", 24);
    setTitleTextColor(Rgb(255, 255, 255));
    // The title runs along the bottom edge, under the gauge and the offered item's icon.
    setTitleBox(Size(0, 36));
    setTitleOffset(Vec2(0, -34));
    setTitle("POWER ITEM");
    const Size size = getContentSize();
    background_ = frameSprite("poweritem_bg.png", Vec2(88, 60), true);
    addChild(background_, 0);
    gauge_ = ProgressBar::createFromFrameName(kBlueBar);
    gauge_->setAnchor(Vec2(0.5f, 0.5f));
    gauge_->setPosition(Vec2(109, 59.5f));
    gauge_->setPercentage(0);
    addChild(gauge_, 0);
    auto plate = frameSprite("poweritem_nbg.png", Vec2(154, 84), true);
    addChild(plate, 11);
    count_ = NumberLabel::create(count, "fonts/NotoSansDisplay-Bold.ttf", 24, Rgb(255, 216, 0), false);
    if (!count_) {
        return false;
    }
    count_->setAnchor(Vec2(0.5f, 0.5f));
    count_->setPosition(Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    plate->addChild(count_);
    const Vec2 centre(size.width / 2, size.height / 2);
    // The levels stack the offer's parts: highlight on 6, rays on 9, icon on 10, and the arrow on
    // 11 together with the count's plate.
    highlight_ = frameSprite("poweritem_highlight.png", centre, false);
    addChild(highlight_, 6);
    // Created without a picture; the frames come from the animation that setOfferDisplay runs on
    // it.
    rays_ = Sprite::create();
    rays_->setAnchor(Vec2(0.5f, 0.5f));
    rays_->setPosition(centre);
    rays_->setVisible(false);
    addChild(rays_, 9);
    icon_ = Sprite::create();
    icon_->setAnchor(Vec2(0.5f, 0.5f));
    icon_->setPosition(Vec2(size.width / 2, 71));
    icon_->setVisible(false);
    addChild(icon_, 10);
    arrow_ = frameSprite("icon_arrow.png", Vec2(0, size.height / 2), false);
    addChild(arrow_, 11);
    return gauge_ != nullptr;
}

void PowerItemButton::showGauge(int percent)
{
    // A fill or drain still under way would go on changing the bar along with the new one, so it
    // is stopped first.
    gauge_->stopActionWithTag(kGaugeActionTag);
    RefPtr<engine::ProgressTo> move = engine::ProgressTo::create(0.3f, static_cast<float>(percent));
    move->setTag(kGaugeActionTag);
    gauge_->runAction(move);
}

void PowerItemButton::showOfferIcon(ItemType kind)
{
    const auto& kinds = ItemKindDraw::kKinds;
    std::string frame = "item_shop.png";
    // The picture number is the kind's position in the table plus one: index 2 gives
    // "p_item_03.png". A kind that is not in the table keeps the shop picture.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k] == kind) {
            char name[32];
            std::snprintf(name, sizeof name, "p_item_%02d.png", static_cast<int>(k) + 1);
            frame = name;
        }
    }
    icon_->setFrameName(frame);
    icon_->setScale(1);
    icon_->setVisible(true);
}

// Takes away just the icon and its pulse; highlight, rays and arrow run on until setOfferDisplay
// is called with false.
void PowerItemButton::hideOfferIcon()
{
    icon_->stopAllActions();
    icon_->setVisible(false);
}

void PowerItemButton::setOfferDisplay(bool on, ItemType kind)
{
    using namespace engine;
    // Stopping comes first for on and off alike, so switching on twice in a row does not stack a
    // second set of animations.
    for (Sprite* sprite : { highlight_.get(), rays_.get(), arrow_.get() }) {
        sprite->stopAllActions();
        sprite->setVisible(on);
    }
    icon_->stopAllActions();
    // A pulse stopped halfway leaves the icon enlarged, so its size is reset before the next one
    // starts.
    icon_->setScale(1);
    background_->setVisible(!on);
    gauge_->setVisible(!on);
    if (!on) {
        setTitle("POWER ITEM");
        return;
    }
    RoundServices::playEffect("sounds/poweritem.mp3");
    // An earlier fade may have been stopped at any opacity; the new one starts from full.
    highlight_->setOpacity(255);
    highlight_->runAction(
        Repeat::create(Sequence::create(FadeTo::create(0.2f, 0), FadeTo::create(0.2f, 255)), kLongLoops));
    const float pulse = kind == ItemType::Chest ? 1.4f : 1.2f;
    icon_->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(0.3f, pulse), ScaleTo::create(0.3f, 1)), kPulseLoops));
    std::vector<RefPtr<RefCounted>> frames;
    for (const char* name : { "poweritem_ray1.png", "poweritem_ray2.png" }) {
        // A frame missing from the cache is left out, and without a sequence the rays are not
        // animated, while the rest of the offer goes on.
        if (auto frame = SheetCache::shared().find(name)) {
            frames.emplace_back(frame.get());
        }
    }
    if (auto rays = FrameSequence::create(std::move(frames), 0.2f)) {
        rays_->runAction(Repeat::create(FrameAnimation::create(rays), kLongLoops));
    }
    setTitle(itemTitle(kind));
    // The arrow may have been stopped anywhere between 0 and 25, so it returns to the start of its
    // swing. MoveTo takes whole positions, which is why the current height is passed along.
    arrow_->setPositionX(0);
    arrow_->runAction(Repeat::create(Sequence::create(MoveTo::create(0.5f, Vec2(25, arrow_->getPositionY())),
                                         MoveTo::create(0.5f, Vec2(0, arrow_->getPositionY()))),
        kLongLoops));
}

// Changes the picture inside the existing bar, so the bar object and the actions running on it are
// kept.
void PowerItemButton::setBarPicture(const char* frame)
{
    if (auto sprite = gauge_->getPicture()) {
        sprite->setFrameName(frame);
    }
}

void PowerItemButton::startCooling(float seconds)
{
    gauge_->stopActionWithTag(kGaugeActionTag);
    setBarPicture(kRedBar);
    // Starts at 100 whatever the bar showed before: for 10 s it stands at 60 after 4 s.
    RefPtr<engine::ProgressFromTo> drain = engine::ProgressFromTo::create(seconds, 100, 0);
    drain->setTag(kGaugeActionTag);
    gauge_->runAction(drain);
}

// Nothing here calls this when the drain runs out, so the owner has to, once the same number of
// seconds has passed. It changes the colour alone; the bar's level stays where the drain left it.
void PowerItemButton::endCooling()
{
    setBarPicture(kBlueBar);
}

void PowerItemButton::setCount(int count)
{
    count_->setNumber(count);
}
