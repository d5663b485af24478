#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

/// The pieces the game's screens and popups are built from: the big panel, the title plate and
/// title, the blue buttons, and the one helper every screen makes its plain labels with.
namespace panelkit {

inline constexpr const char* kTitleFont = "fonts/ProtestStrike-Regular.ttf";
inline constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
inline constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
inline constexpr const char* kClickSound = "sounds/click.mp3";
inline constexpr float kPanelWidth = 740;
inline constexpr float kPanelHeight = 535;

/// A 9-slice picture file stretched to a size.
engine::RefPtr<engine::NineSliceSprite> nineSlice(
    const std::string& path, const engine::Rect& centre, float width, float height);

/// The 740 x 535 popup panel "images/CommonImages/pop_bg_scale9.png".
engine::RefPtr<engine::NineSliceSprite> bigPanel();

/// A label in a font at a size and colour, centred on its position (null if the font cannot be read).
engine::RefPtr<engine::Label> label(const std::string& text, const std::string& font, float size,
    engine::Rgba color = engine::Rgba(255, 255, 255, 255));

/// The same label with its anchor at a position.
engine::RefPtr<engine::Label> label(const std::string& text, const std::string& font, float size,
    engine::Rgba color, engine::Vec2 anchor, engine::Vec2 position);

/// Lines of text, each centred, the block centred on its position; with a `box`, the lines wrap
/// within its width and start at its top (null if the font cannot be read).
engine::RefPtr<engine::Label> paragraph(const std::string& text, const std::string& font, float size,
    engine::Rgba color, engine::Size box = engine::Size());

/// A label with a black outline of width 2 (the numbers of the popups).
engine::RefPtr<engine::Label> outlinedNumber(const std::string& text, float size);

/// Adds `child` to `parent` at (x, y) under a name and z-order; nothing when the child is null.
void place(engine::Node& parent, const engine::RefPtr<engine::Node>& child, float x, float y,
    const std::string& name, int zOrder = 0);

/// The panel of a popup with tabs ("images/CommonImages/pop_bg_tap_scale9.png", its tab strip in the
/// top inset) at a size, and the node each tab builds its content in, as large as the panel and on it.
/// Both null when a picture is missing.
struct TabbedPanel {
    engine::RefPtr<engine::NineSliceSprite> panel;
    engine::RefPtr<engine::Node> content;
};
TabbedPanel tabbedPanel(float width, float height);

/// Adds the title plate (500 x 70) at (x, plateY) and the yellow title at (x, plateY + 5) to `parent`.
void addTitle(engine::Node& parent, const std::string& text, float x, float plateY);

/// The blue button with a title in the bold italic font size 40, outlined, box height 65, press zoom
/// -0.1, named after its title.
engine::RefPtr<engine::Button> blueButton(const std::string& picture, const std::string& title,
    engine::Rgba outline = engine::Rgba(128, 128, 128, 128));

} // namespace panelkit
