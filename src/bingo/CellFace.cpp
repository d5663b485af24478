/*
 * Builds and animates the visible side of a cell: an item icon, a daub mark and a number, stacked
 * in that order on a button without a picture. buildFace must succeed first, since the other
 * methods use its sprites and label unchecked. The number shown is read from number_ at the moment
 * of drawing.
 */
#include "bingo/CellFace.h"

#include "engine/actions/CallAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <string>

bool CellFace::buildFace(const engine::Rect& rect)
{
    using namespace engine;
    if (!initButton("", "", "", PictureSource::File)) {
        return false;
    }
    setAnchor(Vec2(0, 0));
    setPosition(rect.origin);
    // Turned off before the size is set, so that the cell keeps the size of `rect` though it has
    // no picture to measure.
    setSizeFromPicture(false);
    setContentSize(rect.size);
    setOpacityCascades(false);

    const Vec2 centre(rect.size.width / 2, rect.size.height / 2);
    itemSprite_ = Sprite::create();
    itemSprite_->setPosition(centre);
    itemSprite_->setVisible(false);
    addChild(itemSprite_, 1);
    markSprite_ = Sprite::createFromFrameName(kMarkFrame);
    if (!markSprite_) {
        markSprite_ = Sprite::create(); // a missing sheet is logged; the cell still plays
    }
    markSprite_->setAnchor(Vec2(0.5f, 0.5f));
    markSprite_->setPosition(centre);
    markSprite_->setVisible(false);
    addChild(markSprite_, 2);
    numberText_ = Label::create("  ", kNumberFont, 45);
    if (!numberText_) {
        return false;
    }
    numberText_->setAnchor(Vec2(0.5f, 0.5f));
    numberText_->setPosition(Vec2(centre.x + 1, centre.y));
    numberText_->setTextColor(kUndaubedColor);
    addChild(numberText_, 3);
    return true;
}

void CellFace::dropItemIcon()
{
    using namespace engine;
    const Size size = getContentSize();
    itemSprite_->stopAllActions();
    itemSprite_->setAnchor(Vec2(0.5f, 0.5f));
    itemSprite_->setPosition(Vec2(size.width / 2, size.height / 2));
    itemSprite_->setOpacity(255);
    // The icon starts five times enlarged in the middle, then shrinks and slides together into the
    // lower right corner within 0.5 s.
    itemSprite_->setScale(5);
    itemSprite_->setVisible(true);
    itemSprite_->runAction(Spawn::create(ScaleTo::create(0.5f, kItemMarkScale),
        MoveTo::create(0.5f, Vec2(size.width - kItemMarkInset, kItemMarkInset))));
}

void CellFace::showNumber()
{
    numberText_->setText(number_ > 0 ? std::to_string(number_) : std::string());
}

void CellFace::changeNumber()
{
    using namespace engine;
    // A change still running is dropped first, so two fades never compete. The text is swapped
    // after 0.3 s, when the old number has faded out, so number_ must hold the new value by then.
    numberText_->stopAllActions();
    numberText_->runAction(Sequence::create(
        FadeOut::create(0.3f), CallAction::create([this] { showNumber(); }), FadeIn::create(0.3f)));
}
