/*
 * Draws one square of the tutorial card and passes its taps on. `create` builds the face with
 * touch off; once touch is on, a tap goes to the callback given there, which decides what it
 * means. `setStatus` swaps the mark and the number for a state, `setItem` lays an item down, and
 * `takeItem` clears it with a sound and a short flight.
 */
#include "bingo/TutorialCell.h"

#include "app/Common.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <string>

namespace {

using engine::Rgba;
using engine::Vec2;

constexpr const char* kCoinsFrame = "icon_item_b01.png";

} // namespace

engine::RefPtr<TutorialCell> TutorialCell::create(const engine::Rect& rect, DaubCallback onDaub)
{
    engine::RefPtr<TutorialCell> cell(new TutorialCell());
    return cell->build(rect, std::move(onDaub)) ? cell : nullptr;
}

bool TutorialCell::build(const engine::Rect& rect, DaubCallback onDaub)
{
    if (!buildFace(rect)) {
        return false;
    }
    setTouchable(false);
    onDaub_ = std::move(onDaub);
    setClickCallback([this](engine::Button&) {
        if (onDaub_) {
            // The callback may drop the cell from its parent; this reference keeps the cell alive
            // until the call returns.
            engine::RefPtr<TutorialCell> keep(this);
            onDaub_(*this);
        }
    });
    return true;
}

// `Free` is the one state that hides the number; `Confirmed` and `Daubed` look the same.
void TutorialCell::setStatus(CellStatusType status)
{
    status_ = status;
    switch (status) {
    case CellStatusType::Free:
        markSprite_->setFrameName(kFreeFrame);
        markSprite_->setVisible(true);
        numberText_->setVisible(false);
        break;
    case CellStatusType::Confirmed:
    case CellStatusType::Daubed:
        markSprite_->setFrameName(kMarkFrame);
        markSprite_->setVisible(true);
        numberText_->setTextColor(kDaubedColor);
        numberText_->setVisible(true);
        break;
    case CellStatusType::Undaubed:
        markSprite_->setVisible(false);
        numberText_->setTextColor(kUndaubedColor);
        numberText_->setVisible(true);
        break;
    }
}

void TutorialCell::setItem(ItemType item)
{
    using namespace engine;
    // Recorded even when no icon can be shown, so `takeItem` still finds an item. Only coins get a
    // picture here.
    item_ = item;
    itemSprite_->stopAllActions();
    if (item != ItemType::Coins || !itemSprite_->setFrameName(kCoinsFrame)) {
        itemSprite_->setVisible(false);
        return;
    }
    dropItemIcon();
}

void TutorialCell::takeItem(int coins)
{
    using namespace engine;
    if (item_ == ItemType::None) {
        return;
    }
    Common::playEffectSound("sounds/item_get.mp3");
    // Cleared at once, so a second call during the one-second flight does nothing.
    item_ = ItemType::None;
    itemSprite_->stopAllActions();
    itemSprite_->runAction(
        Spawn::create(ScaleTo::create(1, 2.5f), MoveBy::create(1, Vec2(0, 100)), FadeOut::create(1)));
    // Without coins there is only the sound and the flying icon.
    if (coins <= 0) {
        return;
    }
    auto gain = Label::create("+" + std::to_string(coins), "fonts/NotoSansDisplay-BoldItalic.ttf", 40);
    if (!gain) {
        return;
    }
    gain->setTextColor(Rgba(255, 255, 0, 255));
    gain->setOutline(Rgba(0, 0, 0, 255), 2);
    gain->setAnchor(Vec2(0.5f, 0.5f));
    gain->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2 + 24));
    addChild(gain, 50, "gain");
    // Swells and settles in half a second, rises and fades for one more, then removes itself: 1.5
    // seconds in all.
    gain->runAction(Sequence::create(ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.25f, 1),
        Spawn::create(MoveBy::create(1, Vec2(0, 100)), FadeOut::create(1)), RemoveSelf::create()));
}
