/*
 * Moves one card square through its daub states and hands over the item lying on it. A tap goes
 * through onTap and setStatus to playMove, and after a new daub the callback given at creation is
 * told. A forced change goes to force() instead, without sound or sparkle. Both routes keep the
 * mark and the touch in step with status_. setItem stores an item and drops its icon in; takeItem
 * clears it and passes the gain on.
 */
#include "bingo/CellObject.h"

#include "bingo/RisingText.h"
#include "bingo/RoundServices.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/ParticleEmitter.h"

#include <cstdio>
#include <string>

namespace {

using engine::Rgb;
using engine::Rgba;
using engine::Vec2;

constexpr Rgba kWhite { 255, 255, 255, 255 };
constexpr Rgba kYellow { 255, 255, 0, 255 };
constexpr Rgba kOrange { 255, 127, 0, 255 };

// The icon code in "icon_item_b%02d.png" of an item that can lie on a cell; 0 for the others.
int iconCode(ItemType item)
{
    switch (item) {
    case ItemType::Key:
        return 6;
    case ItemType::Xp:
        return 7;
    case ItemType::Chest:
        return 5;
    case ItemType::Coins:
        return 1;
    case ItemType::Chips:
        return 2;
    case ItemType::InstantBingo:
        return 3;
    default:
        return 0;
    }
}

} // namespace

engine::RefPtr<CellObject> CellObject::create(
    const engine::Rect& rect, DaubCallback onDaub, CellStatusType /*status*/, ItemType item)
{
    engine::RefPtr<CellObject> cell(new CellObject());
    return cell->initCell(rect, std::move(onDaub), item) ? cell : nullptr;
}

bool CellObject::initCell(const engine::Rect& rect, DaubCallback onDaub, ItemType item)
{
    // The icon, mark and number are made here, and later state changes use them without a null
    // check, so a failed build must end the creation.
    if (!buildFace(rect)) {
        return false;
    }
    onDaub_ = std::move(onDaub);
    item_ = item;
    setClickCallback([this](engine::Button&) { onTap(); });
    return true;
}

// A second tap takes a daub back; confirmed and free cells have their touch off.
void CellObject::onTap()
{
    if (status_ == CellStatusType::Daubed) {
        setStatus(CellStatusType::Undaubed);
        return;
    }
    // The state changes first, so the callback already finds the cell Daubed. Taking a daub back,
    // above, makes no call.
    setStatus(CellStatusType::Daubed);
    if (onDaub_) {
        // The callback may drop the last other reference to this cell, so one is held until it
        // returns.
        engine::RefPtr<CellObject> keep(this);
        onDaub_(*this);
    }
}

// Forcing the state the cell already has does nothing, and Daubed cannot be forced: that state is
// reached through playMove.
void CellObject::setStatus(CellStatusType status, bool forced)
{
    if (forced) {
        if (status != status_ && status != CellStatusType::Daubed) {
            force(status);
        }
        return;
    }
    playMove(status);
}

// Four moves exist, and other pairs fall through unchanged. Undaubed to Confirmed, for example,
// does nothing, since a cell must be Daubed before it can be confirmed in play.
void CellObject::playMove(CellStatusType status)
{
    using engine::Director;
    if (status_ == CellStatusType::Undaubed && status == CellStatusType::Daubed) {
        status_ = status;
        showMark(kMarkFrame, true);
        numberText_->setTextColor(kDaubedColor);
        RoundServices::playEffect("sounds/daub.mp3");
        auto sparkle = engine::ParticleEmitter::createFromFile(
            "images/particle_star.plist", Director::getInstance().services().random());
        if (sparkle) {
            sparkle->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
            sparkle->setRemoveWhenDone(true);
            addChild(sparkle, 1000);
        }
    } else if (status_ == CellStatusType::Daubed && status == CellStatusType::Undaubed) {
        status_ = status;
        showMark(kMarkFrame, false);
        numberText_->setTextColor(kUndaubedColor);
        RoundServices::playEffect("sounds/undaub.mp3");
    } else if (status_ == CellStatusType::Daubed && status == CellStatusType::Confirmed) {
        status_ = status;
        showMark(kMarkFrame, true);
        setTouchable(false);
    } else if (status_ == CellStatusType::Undaubed && status == CellStatusType::Free) {
        status_ = status;
        showMark(kFreeFrame, true);
        // The text is only hidden and number_ keeps its value, unlike in force(), which sets
        // number_ to 0 and empties the text.
        numberText_->setVisible(false);
        setTouchable(false);
    }
}

void CellObject::force(CellStatusType status)
{
    status_ = status;
    switch (status) {
    case CellStatusType::Free:
        showMark(kFreeFrame, true);
        number_ = 0;
        numberText_->setText("");
        setTouchable(false);
        break;
    case CellStatusType::Confirmed:
        showMark(kMarkFrame, true);
        numberText_->setTextColor(kDaubedColor);
        numberText_->setVisible(true);
        setTouchable(false);
        break;
    case CellStatusType::Undaubed:
        showMark(kMarkFrame, false);
        numberText_->setTextColor(kUndaubedColor);
        // A cell made free in play has its text hidden, so it is shown again here. After a forced
        // Free the text stays empty until a number is stored and shown.
        numberText_->setVisible(true);
        setTouchable(true);
        break;
    case CellStatusType::Daubed:
        break;
    }
}

void CellObject::showMark(const char* frame, bool visible)
{
    markSprite_->setFrameName(frame);
    markSprite_->setVisible(visible);
}

void CellObject::setItem(ItemType item)
{
    using namespace engine;
    if (status_ != CellStatusType::Undaubed) {
        return;
    }
    if (item == ItemType::None) {
        itemSprite_->stopAllActions();
        itemSprite_->setVisible(false);
        item_ = ItemType::None;
        return;
    }
    char frame[32];
    std::snprintf(frame, sizeof frame, "icon_item_b%02d.png", iconCode(item));
    // An item without an icon code, or a frame that cannot be set, leaves item_ as it was.
    // SingleCell, for example, gives code 0 and ends here.
    if (iconCode(item) == 0 || !itemSprite_->setFrameName(frame)) {
        return;
    }
    // A picked-up icon may still be flying off; the new one drops in from the cell's centre.
    dropItemIcon();
    item_ = item;
}

int CellObject::takeItem(const std::function<void()>& onInstantBingo, const ItemBooking& book)
{
    const ItemType item = item_;
    if (item == ItemType::None) {
        return 0;
    }
    RoundServices::playEffect("sounds/item_get.mp3");
    if (item == ItemType::InstantBingo) {
        // Cleared before the call, so a callback that comes back to this cell finds nothing to
        // take a second time.
        item_ = ItemType::None;
        if (onInstantBingo) {
            onInstantBingo();
        }
        return 0;
    }
    const int amount = book ? book(item) : 0;
    flyIconOff();
    item_ = ItemType::None;
    const Vec2 textAt(getContentSize().width / 2, getContentSize().height / 2 + 24);
    switch (item) {
    case ItemType::Key:
        RisingText::show(*this, "Key+1", kWhite, textAt);
        break;
    case ItemType::Chest:
        RisingText::show(*this, "Chest+1", kWhite, textAt);
        break;
    case ItemType::Coins:
        RisingText::show(*this, "+" + std::to_string(amount), kYellow, textAt);
        break;
    case ItemType::Chips:
        RisingText::show(*this, "+" + std::to_string(amount), kOrange, textAt);
        break;
    case ItemType::Xp:
        // Xp shows no text here: its amount goes back to the caller, while the other kinds return
        // 0 although they were booked.
        return amount;
    default:
        break;
    }
    return 0;
}

void CellObject::flyIconOff()
{
    using namespace engine;
    itemSprite_->stopAllActions();
    itemSprite_->runAction(
        Spawn::create(ScaleTo::create(1, 2.5f), MoveBy::create(1, Vec2(0, 100)), FadeOut::create(1)));
}

bool CellObject::takesTaps() const
{
    return status_ == CellStatusType::Undaubed || status_ == CellStatusType::Daubed;
}
