/*
 * Lays out a card's fixed parts in the card's own coordinates and hands the buttons back for the
 * derived card to wire. initFace comes first, since addBoard centres the board on the content size
 * set there. When a part cannot be created, addBoard adds nothing and the button builders return
 * null, which callers have to check.
 */
#include "bingo/CardFace.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

namespace {

constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";

} // namespace

bool CardFace::initFace(const engine::Rect& rect)
{
    if (!init()) {
        return false;
    }
    setColor(engine::Rgb(0, 0, 0));
    setOpacity(0);
    // An anchor of (0, 0) makes the position below that of the card's lower-left corner, which is
    // what rect.origin gives.
    setAnchor(engine::Vec2(0, 0));
    setPosition(rect.origin);
    setContentSize(rect.size);
    return true;
}

void CardFace::addBoard(bool empty, int z)
{
    auto board = engine::Sprite::createFromFile(
        empty ? "images/CardObjectImages/board_empty.png" : "images/CardObjectImages/board.png");
    if (!board) {
        return;
    }
    board->setAnchor(engine::Vec2(0.5f, 0.5f));
    board->setPosition(engine::Vec2(getContentSize().width / 2, kBoardY));
    addChild(board, z, "board");
}

engine::RefPtr<engine::Button> CardFace::addBingoButton(int z)
{
    auto button = engine::Button::create("images/CommonImages/btn_green_r.png");
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.1f);
    button->setTitleFont(kItalicFont, 40);
    button->setTitleOutline(engine::Rgba { 128, 128, 128, 128 }, 2);
    button->setTitleBox(engine::Size(0, 65));
    button->setTitle("BINGO");
    button->setPosition(engine::Vec2(139, 40));
    addChild(button, z, "bingo");
    return button;
}

engine::RefPtr<engine::Button> CardFace::addChangeButton(int price, int z)
{
    auto button = engine::Button::create("btn_change.png", "", "", engine::PictureSource::Frame);
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.1f);
    button->setPosition(engine::Vec2(307, 40));
    // A failed label does not fail the button: it is still added and returned, only without a
    // price.
    if (auto plate = engine::Label::create(std::to_string(price), kBoldFont, 15)) {
        plate->setAnchor(engine::Vec2(0.5f, 0.5f));
        plate->setPosition(engine::Vec2(75, 15));
        plate->setName("price");
        button->addChild(plate, 1);
    }
    addChild(button, z, "change");
    return button;
}
