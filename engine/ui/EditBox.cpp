/*
 * Shows an editable text or, while that is empty, a hint, and tracks which box has the keyboard. A
 * touch that begins and ends on a box focuses it; a single shared pointer holds the focused box,
 * so focusing one replaces another. New text goes through insertText, which filters it by code
 * point and applies the character limit. Pressing return or leaving the scene ends the editing.
 */
#include "engine/ui/EditBox.h"

#include "engine/render/ClipScope.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/ScrollView.h"

#include <SDL.h>

#include <limits>

namespace engine {

namespace {

constexpr float kPadding = 8.0f;
constexpr float kDefaultFontSize = 24.0f;

// Shared by all boxes and returned by reference so callers can assign it. The pointer does not own
// the box, which is why onExit and the destructor clear it.
EditBox*& focusedBox()
{
    static EditBox* box = nullptr;
    return box;
}

// Splits UTF-8 into code points, keeping each one's bytes; malformed bytes are dropped.
template <typename F> void forEachCodePoint(const std::string& s, F f)
{
    for (std::size_t i = 0; i < s.size();) {
        auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length, and 0 marks a byte that cannot start
        // one. For "é" (C3 A9), C3 >> 5 is 6, so n is 2; the mask 0x1F leaves 3, and (3 << 6) |
        // 0x29 gives E9.
        std::size_t n = lead < 0x80 ? 1
            : (lead >> 5) == 6      ? 2
            : (lead >> 4) == 14     ? 3
            : (lead >> 3) == 30     ? 4
                                    : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        bool ok = true;
        for (std::size_t k = 1; k < n; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            ok = ok && (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        if (ok) {
            f(c, s.substr(i, n));
        }
        // After a broken sequence only one byte is skipped, so C3 followed by "A" loses the C3 but
        // keeps the "A".
        i += ok ? n : 1;
    }
}

std::size_t countCodePoints(const std::string& s)
{
    std::size_t n = 0;
    forEachCodePoint(s, [&](char32_t, const std::string&) { ++n; });
    return n;
}

} // namespace

RefPtr<EditBox> EditBox::create(
    const Size& size, const std::string& background, PictureSource source, const Rect& centreSlice)
{
    RefPtr<EditBox> box(new EditBox());
    if (!box->init()) {
        return nullptr;
    }
    box->setAnchor(Vec2(0.5f, 0.5f));
    box->setOpacityCascades(true);
    if (!background.empty()) {
        box->background_ = source == PictureSource::Frame
            ? NineSliceSprite::createFromFrameName(background, centreSlice)
            : NineSliceSprite::createFromFile(background, centreSlice);
        box->addChild(box->background_, std::numeric_limits<int>::min() / 2);
    }
    std::string font = FontCache::systemFontPath("DroidSans");
    box->textLabel_ = box->makeLabel(font, kDefaultFontSize);
    box->hintLabel_ = box->makeLabel(font, kDefaultFontSize);
    box->hintLabel_->setTextColor(Rgba(128, 128, 128, 255));
    box->addChild(box->textLabel_, 1);
    box->addChild(box->hintLabel_, 1);
    // Comes after the background and labels exist, because setContentSize also places them.
    box->setContentSize(size);

    auto listener = TouchListener::create();
    listener->setSwallowing(true);
    listener->onTouchBegan = [raw = box.get()](Touch& touch) {
        return raw->isVisibleInTree() && raw->hitTest(touch.location)
            && ScrollView::isVisibleThroughAncestors(raw, touch.location);
    };
    listener->onTouchEnded = [raw = box.get()](Touch& touch) {
        // Tested again at release, so a finger that slid off the box does not focus it.
        if (raw->hitTest(touch.location)) {
            raw->beginEditing();
        }
    };
    box->addTouchListener(listener);
    box->refreshLabels();
    return box;
}

EditBox::~EditBox()
{
    if (focusedBox() == this) {
        focusedBox() = nullptr;
    }
}

RefPtr<Label> EditBox::makeLabel(const std::string& fontPath, float size) const
{
    RefPtr<Label> label = Label::create("", fontPath, size);
    label->setAnchor(Vec2(0, 0.5f));
    return label;
}

void EditBox::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    for (Label* label : { textLabel_.get(), hintLabel_.get() }) {
        // The labels are still null if a size is set before create has made them.
        if (label) {
            label->setPosition(kPadding, size.height / 2);
        }
    }
}

void EditBox::setCharacterLimit(int length)
{
    // 0 means no limit, and negative values count as 0. Setting the text again cuts it to the new
    // limit: with 3, "hello" becomes "hel".
    characterLimit_ = length < 0 ? 0 : length;
    setText(text_);
}

void EditBox::setTextFont(const std::string& fontPath, float size)
{
    textLabel_->setFont(fontPath, size);
}

void EditBox::setTextColor(const Rgb& color)
{
    textLabel_->setTextColor(Rgba(color, 255));
}

void EditBox::setHint(const std::string& text)
{
    hintLabel_->setText(text);
    refreshLabels();
}

void EditBox::setHintFont(const std::string& fontPath, float size)
{
    hintLabel_->setFont(fontPath, size);
}

void EditBox::setHintColor(const Rgb& color)
{
    hintLabel_->setTextColor(Rgba(color, 255));
}

bool EditBox::accepts(char32_t c) const
{
    if (mode_ == Kind::Numeric) {
        return c >= U'0' && c <= U'9';
    }
    // Refuses control characters, line breaks and tabs among them, and delete.
    return c >= 0x20 && c != 0x7F;
}

void EditBox::setText(const std::string& text)
{
    // `text` may be text_ itself (setCharacterLimit re-cuts the current text).
    std::string wanted = text;
    std::string old = text_;
    text_.clear();
    insertText(wanted);
    if (text_ == old) {
        refreshLabels();
    }
}

void EditBox::insertText(const std::string& utf8)
{
    std::size_t length = countCodePoints(text_);
    std::string before = text_;
    forEachCodePoint(utf8, [&](char32_t c, const std::string& bytes) {
        // Refused characters use up none of the limit: a numeric box limited to 3 turns "1a2b34"
        // into "123".
        if (accepts(c) && (characterLimit_ == 0 || length < static_cast<std::size_t>(characterLimit_))) {
            text_ += bytes;
            ++length;
        }
    });
    // One insertion makes at most one callback, however many characters it adds.
    if (text_ != before) {
        refreshLabels();
        if (onChanged_) {
            onChanged_(*this);
        }
    }
}

void EditBox::deleteBackward()
{
    if (text_.empty()) {
        return;
    }
    std::size_t end = text_.size() - 1;
    // Steps back over continuation bytes to remove a whole code point: in "aé" (61 C3 A9) it moves
    // from A9 to C3 and erases both.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) {
        --end;
    }
    text_.erase(end);
    refreshLabels();
    if (onChanged_) {
        onChanged_(*this);
    }
}

void EditBox::pressReturn()
{
    RefPtr<Node> keepAlive(this);
    // Ends before the callback runs, so a callback that focuses another box keeps that focus.
    endEditing();
    if (onReturn_) {
        onReturn_(*this);
    }
}

void EditBox::beginEditing()
{
    focusedBox() = this;
    // Text input belongs to SDL's video part; without it, as in a run with no window, only the
    // focus is tracked.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StartTextInput();
    }
}

void EditBox::endEditing()
{
    // Without this check, a box leaving the scene would stop the text input of another box that
    // has since taken the focus.
    if (focusedBox() != this) {
        return;
    }
    focusedBox() = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StopTextInput();
    }
}

EditBox* EditBox::focused()
{
    return focusedBox();
}

void EditBox::onExit()
{
    endEditing();
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // Must live until Node::visit returns, so that text longer than the box is cut at its edges.
    ClipScope clip(
        renderer, (parentToWorld * getLocalTransform()).apply(Rect(Vec2(), getContentSize())), isVisible());
    Node::visit(renderer, parentToWorld);
}

void EditBox::refreshLabels()
{
    textLabel_->setText(text_);
    textLabel_->setVisible(!text_.empty());
    hintLabel_->setVisible(text_.empty());
}

} // namespace engine
