/*
 * Draws a button as up to three pictures and a title inside one holder node, and turns touches
 * into presses and clicks. Changes to the pictures rebuild them, then layoutChildren places
 * everything and showState leaves one picture visible. A claimed touch keeps the pressed state in
 * step with the finger and clicks if it ends while pressed. Inside a scroll view the touch can be
 * handed over part-way, and from then on the button only forwards it.
 */
#include "engine/ui/Button.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// The picture holder draws below every child the game adds.
constexpr int kHolderZ = std::numeric_limits<int>::min() / 2;
// A finger moving this far along a scroll view's direction starts a drag of the view instead of a tap.
constexpr float kDragThreshold = 10.0f;
constexpr float kDefaultTitleSize = 24.0f;

// Measures only movement the view can follow. A finger that went from (100, 100) to (130, 104) has
// moved 4 for a vertical view, so it is still a tap, but 30 for a horizontal one.
float dragDistance(const Touch& touch, ScrollView::Direction direction)
{
    Vec2 d = touch.location - touch.startLocation;
    switch (direction) {
    case ScrollView::Direction::Vertical:
        return std::fabs(d.y);
    case ScrollView::Direction::Horizontal:
        return std::fabs(d.x);
    case ScrollView::Direction::Both:
        break;
    }
    return std::hypot(d.x, d.y);
}

} // namespace

RefPtr<Button> Button::create(
    const std::string& normal, const std::string& pressed, const std::string& disabled, PictureSource kind)
{
    RefPtr<Button> button(new Button());
    return button->initButton(normal, pressed, disabled, kind) ? button : nullptr;
}

bool Button::initButton(
    const std::string& normal, const std::string& pressed, const std::string& disabled, PictureSource kind)
{
    if (!init()) {
        return false;
    }
    setAnchor(Vec2(0.5f, 0.5f));
    // Like every widget, a button fades with its pictures and title (cells turn this off).
    setOpacityCascades(true);
    // Pictures and title sit in their own node so that the press zoom scales them about the centre
    // and leaves the button itself, and children the game adds to it, unscaled.
    holder_ = Node::create();
    holder_->setAnchor(Vec2(0.5f, 0.5f));
    holder_->setOpacityCascades(true);
    addChild(holder_, kHolderZ);
    setPictures(normal, pressed, disabled, kind);

    auto listener = TouchListener::create();
    listener->setSwallowing(true);
    // The callbacks hold a bare `this`, so they must not run once the button is gone.
    listener->onTouchBegan = [this](Touch& touch) {
        return touchBegan(touch);
    };
    listener->onTouchMoved = [this](Touch& touch) {
        touchMoved(touch);
    };
    listener->onTouchEnded = [this](Touch& touch) {
        touchEnded(touch, false);
    };
    listener->onTouchCancelled = [this](Touch& touch) {
        touchEnded(touch, true);
    };
    addTouchListener(listener);
    return true;
}

void Button::setPictures(
    const std::string& normal, const std::string& pressed, const std::string& disabled, PictureSource kind)
{
    names_[0] = normal;
    names_[1] = pressed;
    names_[2] = disabled;
    kind_ = kind;
    rebuildPictures();
}

// The kind is shared by all three names, so the pressed and disabled pictures are loaded as this
// kind too.
void Button::setNormalPicture(const std::string& normal, PictureSource kind)
{
    names_[0] = normal;
    kind_ = kind;
    rebuildPictures();
}

void Button::setNineSlice(bool enabled, const Rect& centreSlice)
{
    nineSlice_ = enabled;
    centreSlice_ = centreSlice;
    Size size = getContentSize();
    rebuildPictures();
    if (!sizeFromPicture_) {
        setContentSize(size);
    }
}

// Turning this off keeps the current size: rebuildPictures then leaves it alone and layoutChildren
// stretches the pictures to it.
void Button::setSizeFromPicture(bool follow)
{
    sizeFromPicture_ = follow;
    rebuildPictures();
}

void Button::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // holder_ is null until initButton makes it; a size set before that is only stored.
    if (holder_) {
        layoutChildren();
    }
}

RefPtr<Node> Button::makePicture(const std::string& name, PictureSource kind) const
{
    bool frame = kind == PictureSource::Frame;
    if (nineSlice_) {
        return frame ? RefPtr<Node>(NineSliceSprite::createFromFrameName(name, centreSlice_))
                     : RefPtr<Node>(NineSliceSprite::createFromFile(name, centreSlice_));
    }
    return frame ? RefPtr<Node>(Sprite::createFromFrameName(name))
                 : RefPtr<Node>(Sprite::createFromFile(name));
}

void Button::rebuildPictures()
{
    for (RefPtr<Node>& picture : pictures_) {
        if (picture) {
            picture->removeFromParent();
            picture.reset();
        }
    }
    // The normal picture must come first, since the other two are compared with it.
    for (int i = 0; i < 3; ++i) {
        const std::string& name = names_[i].empty() ? names_[0] : names_[i];
        if (name.empty()) {
            continue;
        }
        // A state that would repeat the normal picture gets no node, and showState falls back to
        // the normal one. Names "a", "" and "b" give two nodes: one for normal and pressed, one
        // for disabled.
        pictures_[i] = i > 0 && name == names_[0] && pictures_[0] ? nullptr : makePicture(name, kind_);
        if (pictures_[i]) {
            holder_->addChild(pictures_[i], -1);
        }
    }
    if (sizeFromPicture_ && pictures_[0]) {
        Size picture = pictures_[0]->getContentSize();
        if (auto* nine = dynamic_cast<NineSliceSprite*>(pictures_[0].get())) {
            picture = nine->getPictureSize();
        }
        // Calls the base version because the override would lay out the children, which happens
        // just below anyway.
        Node::setContentSize(picture);
    }
    layoutChildren();
}

void Button::layoutChildren()
{
    Size size = getContentSize();
    holder_->setContentSize(size);
    holder_->setPosition(size.width / 2, size.height / 2);
    for (RefPtr<Node>& picture : pictures_) {
        if (!picture) {
            continue;
        }
        picture->setPosition(size.width / 2, size.height / 2);
        // Plain sprites keep their own size while the button follows the normal picture, so a
        // pressed picture 110 wide stays 110 on a button 100 wide. 9-slices, and all pictures of a
        // button sized by hand, take the button's size.
        if (nineSlice_ || !sizeFromPicture_) {
            picture->setContentSize(size);
        }
    }
    if (title_) {
        title_->setPosition(size.width / 2 + titleOffset_.x, size.height / 2 + titleOffset_.y);
        // Repeated at each layout so that a box without a width follows the button: a box of 0 by
        // 30 on a button 200 wide becomes 200 by 30.
        if (titleBox_.height > 0 || titleBox_.width > 0) {
            title_->setBox(titleBox_.width > 0 ? titleBox_.width : size.width, titleBox_.height);
        }
    }
    showState();
}

void Button::showState()
{
    // Disabled outranks pressed.
    int shown = !enabled_ ? 2 : pressed_ ? 1 : 0;
    // A state without its own picture shows the normal one.
    Node* visible = pictures_[shown] ? pictures_[shown].get() : pictures_[0].get();
    for (RefPtr<Node>& picture : pictures_) {
        if (picture) {
            picture->setVisible(picture.get() == visible);
        }
    }
}

void Button::setPressed(bool pressed)
{
    pressed_ = pressed;
    // The scale is set outright, not multiplied, so the repeated calls from touchMoved do not add
    // up.
    holder_->setScale(pressed ? 1 + pressZoom_ : 1);
    showState();
}

void Button::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        // Also takes the press zoom off the holder, which showState alone would leave in place.
        setPressed(false);
    }
    showState();
}

// The title setters go through here, so they can be called in any order and the first one creates
// the label, with empty text if need be.
Label& Button::ensureTitle()
{
    if (!title_) {
        title_ = Label::create("", FontCache::systemFontPath("DroidSans"), kDefaultTitleSize, Size(),
            Label::HAlign::Center, Label::VAlign::Center);
        holder_->addChild(title_, 1);
        layoutChildren();
    }
    return *title_;
}

void Button::setTitle(const std::string& text)
{
    ensureTitle().setText(text);
}

std::string Button::getTitle() const
{
    return title_ ? title_->getText() : std::string();
}

void Button::setTitleFont(const std::string& fontPath, float size)
{
    ensureTitle().setFont(fontPath, size);
}

void Button::setTitleTextColor(const Rgb& color)
{
    ensureTitle().setTextColor(Rgba(color, 255));
}

void Button::setTitleOutline(Rgba color, int width)
{
    ensureTitle().setOutline(color, width);
}

void Button::setTitleBox(const Size& box)
{
    // Stored before ensureTitle, which lays out a new label at once; the layout call below serves
    // a title that already existed.
    titleBox_ = box;
    ensureTitle();
    layoutChildren();
}

void Button::setTitleOffset(const Vec2& offset)
{
    titleOffset_ = offset;
    ensureTitle();
    layoutChildren();
}

bool Button::touchBegan(Touch& touch)
{
    if (!enabled_ || !touchEnabled_ || !isRunning() || !isVisibleInTree() || !hitTest(touch.location)
        || !ScrollView::isVisibleThroughAncestors(this, touch.location)) {
        return false;
    }
    handedToScroll_ = false;
    // Set before the callback, so isPressed() is already true inside it.
    setPressed(true);
    if (onTouch_) {
        onTouch_(*this, TouchPhase::Began);
    }
    return true;
}

void Button::touchMoved(Touch& touch)
{
    // Looked up again on each move rather than kept, so a button taken out of its view during a
    // drag holds no stale pointer.
    ScrollView* scroll = ScrollView::enclosing(this);
    if (handedToScroll_) {
        if (scroll) {
            scroll->dragTouch(touch);
        }
        return;
    }
    // The distance must exceed the threshold: 10 is still a tap, 11 hands the touch over. The
    // button reports Cancelled first and skips its own Ended and click later.
    if (scroll && scroll->isDraggable() && dragDistance(touch, scroll->getDirection()) > kDragThreshold) {
        handedToScroll_ = true;
        setPressed(false);
        if (onTouch_) {
            onTouch_(*this, TouchPhase::Cancelled);
        }
        scroll->takeOverTouch(touch);
        return;
    }
    // Sliding off the button releases it and sliding back presses it again, so the last move
    // decides whether the touch can click.
    setPressed(hitTest(touch.location));
    if (onTouch_) {
        onTouch_(*this, TouchPhase::Moved);
    }
}

void Button::touchEnded(Touch& touch, bool cancelled)
{
    // A callback may drop the last other reference to the button, for example by closing its
    // screen, while members are still read below.
    RefPtr<Node> keepAlive(this);
    if (handedToScroll_) {
        handedToScroll_ = false;
        if (ScrollView* scroll = ScrollView::enclosing(this)) {
            scroll->releaseTouch(touch);
        }
        return;
    }
    // Read before setPressed(false) clears it.
    bool clicked = pressed_ && !cancelled;
    setPressed(false);
    if (onTouch_) {
        onTouch_(*this, cancelled ? TouchPhase::Cancelled : TouchPhase::Ended);
    }
    if (clicked && onClick_) {
        onClick_(*this);
    }
}

} // namespace engine
