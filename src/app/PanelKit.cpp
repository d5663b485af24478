/*
 * Assembles the widgets that popups and screens share, with the panels and title plate resting on
 * nineSlice() and the single-line texts on label(). A builder whose engine object cannot be
 * created returns null instead of a half-made widget, so callers test the result or pass it to
 * place(), which skips null. The adding functions attach their pieces to the parent they are
 * given.
 */
#include "app/PanelKit.h"

namespace panelkit {

engine::RefPtr<engine::NineSliceSprite> nineSlice(
    const std::string& path, const engine::Rect& centre, float width, float height)
{
    auto sprite = engine::NineSliceSprite::createFromFile(path, centre);
    if (sprite) {
        sprite->setContentSize(engine::Size(width, height));
    }
    return sprite;
}

engine::RefPtr<engine::NineSliceSprite> bigPanel()
{
    // The 20 x 20 area starting at (40, 40) is the part that stretches both ways; the corners
    // outside it keep their size when the panel grows to 740 x 535.
    return nineSlice(
        "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), kPanelWidth, kPanelHeight);
}

engine::RefPtr<engine::Label> label(
    const std::string& text, const std::string& font, float size, engine::Rgba color)
{
    auto made = engine::Label::create(text, font, size);
    if (made) {
        made->setTextColor(color);
        made->setAnchor(engine::Vec2(0.5f, 0.5f));
    }
    return made;
}

engine::RefPtr<engine::Label> label(const std::string& text, const std::string& font, float size,
    engine::Rgba color, engine::Vec2 anchor, engine::Vec2 position)
{
    auto made = label(text, font, size, color);
    if (made) {
        // Replaces the centred anchor the shorter overload has just set.
        made->setAnchor(anchor);
        made->setPosition(position);
    }
    return made;
}

engine::RefPtr<engine::Label> paragraph(
    const std::string& text, const std::string& font, float size, engine::Rgba color, engine::Size box)
{
    // The wrapping box and the alignment go in at creation, and label() has no parameters for
    // them, so the colour and anchor are repeated here.
    auto made = engine::Label::create(
        text, font, size, box, engine::Label::HAlign::Center, engine::Label::VAlign::Top);
    if (made) {
        made->setTextColor(color);
        made->setAnchor(engine::Vec2(0.5f, 0.5f));
    }
    return made;
}

engine::RefPtr<engine::Label> outlinedNumber(const std::string& text, float size)
{
    auto made = label(text, kBoldFont, size);
    if (made) {
        made->setOutline(engine::Rgba(0, 0, 0, 255), 2);
    }
    return made;
}

void addTitle(engine::Node& parent, const std::string& text, float x, float plateY)
{
    // The left 60 units keep their shape while a column 7 units wide stretches to make up the
    // width of 500.
    if (auto plate = nineSlice("images/CommonImages/label_title.png", engine::Rect(60, 0, 7, 70), 500, 70)) {
        plate->setPosition(x, plateY);
        plate->setName("titlePlate");
        parent.addChild(plate);
    }
    // Independent of the plate: if either piece is missing the other is still added. Coming
    // second, the title draws over the plate.
    if (auto title = label(text, kTitleFont, 42, engine::Rgba(255, 255, 0, 255))) {
        title->setOutline(engine::Rgba(128, 64, 0, 255), 2);
        title->setShadow(engine::Rgba(0, 0, 0, 64), engine::Vec2(2, -2));
        title->setPosition(x, plateY + 5);
        title->setName("title");
        parent.addChild(title);
    }
}

engine::RefPtr<engine::Button> blueButton(
    const std::string& picture, const std::string& title, engine::Rgba outline)
{
    auto button = engine::Button::create(picture);
    if (!button) {
        return nullptr;
    }
    button->setTitleFont(kItalicFont, 40);
    button->setTitle(title);
    button->setTitleOutline(outline, 2);
    button->setTitleBox(engine::Size(0, 65));
    button->setPressZoom(-0.1f);
    // The name follows the visible text, so rewording or translating the title also changes what a
    // lookup by name must ask for.
    button->setName(title);
    return button;
}

void place(engine::Node& parent, const engine::RefPtr<engine::Node>& child, float x, float y,
    const std::string& name, int zOrder)
{
    if (child) {
        child->setPosition(x, y);
        parent.addChild(child, zOrder, name);
    }
}

TabbedPanel tabbedPanel(float width, float height)
{
    TabbedPanel made { engine::NineSliceSprite::createFromFile(
                           "images/CommonImages/pop_bg_tap_scale9.png", engine::Rect(40, 80, 20, 20)),
        engine::Node::create() };
    // If one piece is missing the other is dropped as well, so a caller that finds panel set can
    // rely on content too.
    if (!made.panel || !made.content) {
        return {};
    }
    made.panel->setContentSize(engine::Size(width, height));
    // Matching sizes let tab content be laid out in the panel's own measurements.
    made.content->setContentSize(engine::Size(width, height));
    made.panel->addChild(made.content, 1, "tabContent");
    return made;
}

} // namespace panelkit
