#pragma once

#include "app/PanelKit.h"

#include "engine/core/Rgba.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

/// The pieces the settings popup and its dialogs add to the panel kit: the dialog panel, the gray
/// buttons, the edit box and the dim layer a dialog sits on.
namespace settingswidgets {

inline constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
inline constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
inline constexpr const char* kClickSound = "sounds/click.mp3";
inline constexpr const char* kGrayButton = "images/CommonImages/btn_gray.png";
inline constexpr const char* kCloseButton = "images/CommonImages/btn_close.png";
inline constexpr engine::Rgba kDarkText { 58, 58, 58, 255 };
inline constexpr engine::Rgba kTitleBrown { 162, 101, 0, 255 };

/// The dialogs' panel: the sheet frame "pop_bg_ss.png" as a 9-slice of a size.
engine::RefPtr<engine::NineSliceSprite> dialogPanel(float width, float height);

/// A label in the bold italic font at a size and colour, centred on its position.
engine::RefPtr<engine::Label> label(const std::string& text, float size, engine::Rgba color);

/// A text in the bold italic font wrapped at `width`, its lines centred, growing with the text.
engine::RefPtr<engine::Label> wrappedLabel(
    const std::string& text, float size, engine::Rgba color, float width);

/// The gray 9-slice button of a size with a white title; named after the title.
engine::RefPtr<engine::Button> grayButton(
    const std::string& title, float width, float height, float titleSize, engine::Rgba outline);

/// A button of one picture with a press zoom; named `name`.
engine::RefPtr<engine::Button> pictureButton(
    const std::string& picture, float pressZoom, const std::string& name);

/// The dialogs' text box on "images/CommonImages/editbox.png", 345 x 45, with its placeholder.
engine::RefPtr<engine::EditBox> editBox(const std::string& textFont, const std::string& placeholder);

/// The dialogs' gray button: 200 x 58, its title size 35 in a box 50 high, press zoom -0.1.
engine::RefPtr<engine::Button> dialogButton(const std::string& title);

/// The bottom row of a 660 x 436 dialog panel: the confirming button (`confirmTitle`) at (210, 60),
/// "CANCEL" at (450, 60) and the close button at the panel's top right; `onConfirm` plays the click
/// itself, cancel and close call `onClose`.
void addDialogButtons(engine::Node& panel, const std::string& confirmTitle, std::function<void()> onConfirm,
    std::function<void()> onClose);

/// Children are placed with the panel kit's `place`.
using panelkit::place;

/// Makes `layer` a dim layer over the whole window that swallows every touch below it; it sits in a
/// node of `areaSize` centred in the window, so it reaches past that node's sides.
void coverWindow(engine::Node& layer, const engine::Size& areaSize, std::uint8_t opacity);

/// Grows a panel from scale 0 to 1 over 0.3 s with a back-out ease (the failure popups).
void growIn(engine::Node& panel);

} // namespace settingswidgets
