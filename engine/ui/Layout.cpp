/*
 * Keeps a container node with at most one background child, built from stored settings. The
 * setters for the picture and for the nine-slice mode store their values and then recreate that
 * child, so they may be called in either order. A size change keeps the child and only places it
 * again.
 */
#include "engine/ui/Layout.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

#include <limits>

namespace engine {

namespace {

// Far below ordinary z-orders, so the background sorts behind the other children.
constexpr int kBackgroundZ = std::numeric_limits<int>::min() / 2;

} // namespace

RefPtr<Layout> Layout::create(const Size& size)
{
    RefPtr<Layout> layout(new Layout());
    if (!layout->init()) {
        return nullptr;
    }
    layout->setContentSize(size);
    layout->setOpacityCascades(true);
    return layout;
}

void Layout::setBackgroundPicture(const std::string& name, PictureSource source)
{
    backgroundName_ = name;
    source_ = source;
    rebuildBackground();
}

void Layout::setBackgroundNineSlice(bool enabled, const Rect& centreSlice)
{
    nineSlice_ = enabled;
    centreSlice_ = centreSlice;
    rebuildBackground();
}

void Layout::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    placeBackground();
}

void Layout::rebuildBackground()
{
    // The parent has to let go of the old child too, or it would stay in the tree beside the new
    // one.
    if (background_) {
        background_->removeFromParent();
        background_.reset();
    }
    if (backgroundName_.empty()) {
        return;
    }
    bool frame = source_ == PictureSource::Frame;
    if (nineSlice_) {
        background_ = frame ? NineSliceSprite::createFromFrameName(backgroundName_, centreSlice_)
                            : NineSliceSprite::createFromFile(backgroundName_, centreSlice_);
    } else {
        background_
            = frame ? Sprite::createFromFrameName(backgroundName_) : Sprite::createFromFile(backgroundName_);
    }
    if (background_) {
        addChild(background_, kBackgroundZ);
    }
    placeBackground();
}

void Layout::placeBackground()
{
    if (!background_) {
        return;
    }
    Size size = getContentSize();
    background_->setPosition(size.width / 2, size.height / 2);
    // A plain sprite keeps its own size and is only centred.
    if (nineSlice_) {
        background_->setContentSize(size);
    }
}

} // namespace engine
