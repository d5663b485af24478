#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgba.h"
#include "engine/render/PictureSource.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

namespace engine {

/// A tappable picture with an optional title. It shows its normal, pressed or disabled picture (files or
/// sheet frames, optionally as 9-slices), zooms its picture and title by 1 + press zoom while a finger is
/// on it (a negative zoom shrinks it), and calls its click callback when a touch that began on it ends on
/// it. It swallows the touches it claims. A disabled button, or one with touch off, claims nothing.
class Button : public Node {
public:
    /// Steps of a touch, for the touch callback.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    /// A button of these pictures; empty names fall back to the normal picture.
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
        const std::string& disabled = "", PictureSource kind = PictureSource::File);

    /// Replaces the three pictures (empty names fall back to the normal one).
    void setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
        PictureSource kind = PictureSource::File);
    /// Replaces the normal picture only.
    void setNormalPicture(const std::string& normal, PictureSource kind = PictureSource::File);
    /// Draws the pictures as 9-slices with this centre slice (an empty rectangle: middle third).
    void setNineSlice(bool enabled, const Rect& centreSlice = Rect());
    bool isNineSlice() const { return nineSlice_; }
    /// Whether the button takes its size from the normal picture (on by default). When off, the size is
    /// whatever setContentSize gave, and pictures are stretched to it.
    void setSizeFromPicture(bool follow);
    void setContentSize(const Size& size) override;

    /// The title text (created on first use, centred on the button).
    void setTitle(const std::string& text);
    std::string getTitle() const;
    /// The title's font file and size.
    void setTitleFont(const std::string& fontPath, float size);
    /// The title's colour.
    void setTitleTextColor(const Rgb& color);
    /// An outline around the title's letters.
    void setTitleOutline(Rgba color, int width);
    /// A box for the title (its text is centred in it); the box width 0 means the button's width.
    void setTitleBox(const Size& box);
    /// Moves the title's box from the button's centre (a title under a picture on the button).
    void setTitleOffset(const Vec2& offset);
    /// The title label (null until a title was set).
    Label* titleLabel() const { return title_.get(); }

    /// Zoom while pressed: the picture and title scale by 1 + zoom (-0.1 shrinks by 10 %).
    void setPressZoom(float zoom) { pressZoom_ = zoom; }
    float getPressZoom() const { return pressZoom_; }
    /// Called when a tap ends on the button.
    void setClickCallback(std::function<void(Button&)> callback) { onClick_ = std::move(callback); }
    /// Called at every step of a touch the button claimed.
    void setTouchCallback(std::function<void(Button&, TouchPhase)> callback)
    {
        onTouch_ = std::move(callback);
    }

    /// A disabled button shows its disabled picture and ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// With touch off the button looks the same but ignores touches.
    void setTouchable(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchable() const { return touchEnabled_; }
    /// True while a claimed finger is on the button.
    bool isPressed() const { return pressed_; }
    /// The node holding the picture and the title, which the press zoom scales.
    Node* getPictureHolder() const { return holder_.get(); }

protected:
    Button() = default;
    bool initButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
        PictureSource kind);

private:
    RefPtr<Node> makePicture(const std::string& name, PictureSource kind) const;
    void rebuildPictures();
    void layoutChildren();
    void showState();
    void setPressed(bool pressed);
    Label& ensureTitle();
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch, bool cancelled);

    std::string names_[3];
    PictureSource kind_ = PictureSource::File;
    RefPtr<Node> pictures_[3];
    RefPtr<Node> holder_;
    RefPtr<Label> title_;
    Size titleBox_;
    Vec2 titleOffset_;
    bool nineSlice_ = false;
    Rect centreSlice_;
    bool sizeFromPicture_ = true;
    float pressZoom_ = 0;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;
    bool handedToScroll_ = false;
    std::function<void(Button&)> onClick_;
    std::function<void(Button&, TouchPhase)> onTouch_;
};

} // namespace engine
