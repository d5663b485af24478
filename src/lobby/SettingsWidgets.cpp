/*
 * Makes the labels, buttons, boxes and layers that the settings popup and its dialogs share, so
 * that they look alike. The button and box makers return null when the engine cannot supply the
 * widget and leave the check to the caller. They do not add it to a parent either;
 * addDialogButtons() does that for its own three buttons.
 */
#include "lobby/SettingsWidgets.h"

#include "app/Modal.h"
#include "app/PanelKit.h"
#include "engine/actions/BackOutEase.h"
#include "engine/actions/ScaleTo.h"
#include "engine/core/Director.h"

namespace settingswidgets {

engine::RefPtr<engine::NineSliceSprite> dialogPanel(float width, float height)
{
    // The corners around the 20 x 40 centre at (40, 120) keep their size; the rest stretches to
    // fill width x height.
    auto sprite
        = engine::NineSliceSprite::createFromFrameName("pop_bg_ss.png", engine::Rect(40, 120, 20, 40));
    if (sprite) {
        sprite->setContentSize(engine::Size(width, height));
    }
    return sprite;
}

engine::RefPtr<engine::Label> label(const std::string& text, float size, engine::Rgba color)
{
    return panelkit::label(text, kItalicFont, size, color);
}

engine::RefPtr<engine::Label> wrappedLabel(
    const std::string& text, float size, engine::Rgba color, float width)
{
    return panelkit::paragraph(text, kItalicFont, size, color, engine::Size(width, 0));
}

engine::RefPtr<engine::Button> grayButton(
    const std::string& title, float width, float height, float titleSize, engine::Rgba outline)
{
    auto button = engine::Button::create(kGrayButton);
    if (!button) {
        return nullptr;
    }
    button->setNineSlice(true, engine::Rect(20, 20, 10, 29));
    button->setSizeFromPicture(false);
    button->setContentSize(engine::Size(width, height));
    button->setTitleFont(kItalicFont, titleSize);
    button->setTitle(title);
    button->setTitleOutline(outline, 1);
    button->setName(title);
    return button;
}

engine::RefPtr<engine::Button> pictureButton(
    const std::string& picture, float pressZoom, const std::string& name)
{
    auto button = engine::Button::create(picture);
    if (button) {
        button->setPressZoom(pressZoom);
        button->setName(name);
    }
    return button;
}

engine::RefPtr<engine::EditBox> editBox(const std::string& textFont, const std::string& placeholder)
{
    auto box = engine::EditBox::create(engine::Size(345, 45), "images/CommonImages/editbox.png",
        engine::PictureSource::File, engine::Rect());
    if (!box) {
        return nullptr;
    }
    box->setReturnKey(engine::EditBox::ReturnKey::Done);
    box->setTextFont(textFont, 25);
    box->setTextColor(engine::Rgb(0, 0, 0));
    box->setHint(placeholder);
    box->setHintFont(kItalicFont, 20);
    box->setHintColor(engine::Rgb(128, 128, 128));
    return box;
}

// Expects a parent of areaSize centred in the window: half the size difference shifts the layer
// back to the window's corner. An area of 960 x 640 in a 1280 x 720 window gives (-160, -40). The
// anchor has to be (0, 0) for that to hold.
void coverWindow(engine::Node& layer, const engine::Size& areaSize, std::uint8_t opacity)
{
    const engine::Size window = engine::Director::getInstance().getWindowSize();
    layer.setColor(engine::Rgb(0, 0, 0));
    layer.setOpacity(opacity);
    layer.setContentSize(window);
    layer.setAnchor(engine::Vec2(0, 0));
    layer.setPosition((areaSize.width - window.width) / 2, (areaSize.height - window.height) / 2);
    modalLayer(&layer);
}

void growIn(engine::Node& panel)
{
    // Scale 0 has to be set first, so the panel grows from nothing; the easing carries it a little
    // past full size before it settles at 1 after 0.3 seconds.
    panel.setScale(0);
    panel.runAction(engine::BackOutEase::create(engine::ScaleTo::create(0.3f, 1)));
}

engine::RefPtr<engine::Button> dialogButton(const std::string& title)
{
    auto button = grayButton(title, 200, 58, 35, engine::Rgba(64, 64, 64, 128));
    if (button) {
        button->setPressZoom(-0.1f);
        button->setTitleBox(engine::Size(0, 50));
    }
    return button;
}

// Both callbacks must be set, as the closures call them without a test and an empty std::function
// throws. CANCEL and the corner button share onClose. The two wide buttons stand 120 either side
// of 330, the middle of a 660 wide panel.
void addDialogButtons(engine::Node& panel, const std::string& confirmTitle, std::function<void()> onConfirm,
    std::function<void()> onClose)
{
    // Repeats SettingsDialog's panel size, from which the corner button gets its place at (650,
    // 426), so change both together.
    constexpr float kPanelWidth = 660;
    constexpr float kPanelHeight = 436;
    auto confirm = dialogButton(confirmTitle);
    if (confirm) {
        confirm->setClickCallback([onConfirm](engine::Button&) { onConfirm(); });
    }
    place(panel, confirm, 210, 60, confirmTitle);
    auto cancel = dialogButton("CANCEL");
    if (cancel) {
        cancel->setClickCallback([onClose](engine::Button&) { onClose(); });
    }
    place(panel, cancel, 450, 60, "CANCEL");
    auto closeButton = pictureButton(kCloseButton, 0, "close");
    if (closeButton) {
        closeButton->setClickCallback([onClose](engine::Button&) { onClose(); });
    }
    place(panel, closeButton, kPanelWidth - 10, kPanelHeight - 10, "close", 2);
}

} // namespace settingswidgets
