/*
 * Builds one scene out of separate helpers, each of which makes its own group of widgets and adds
 * it to the scene. They share no state beyond the scene and the small factories label, addCaption
 * and editBox, so one group can be changed without touching the others, as long as its place on
 * the screen stays free. Coordinates are fixed design units with y growing upwards, and a child's
 * position is measured inside its parent. Nothing here reacts to input; the widgets are given
 * their values once, when built.
 */
#include "GalleryScene.h"

#include "engine/render/ColorLayer.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ProgressBar.h"

#include <string>

using namespace engine;

namespace {

const std::string kBold = "fonts/NotoSansDisplay-Bold.ttf";
const std::string kBoldItalic = "fonts/NotoSansDisplay-BoldItalic.ttf";
const std::string kTitleFont = "fonts/ProtestStrike-Regular.ttf";

// Makes the colour fully opaque. Position and anchor are left to the caller.
RefPtr<Label> label(const std::string& text, const std::string& font, float size, Rgb colour)
{
    auto l = Label::create(text, font, size);
    l->setTextColor(Rgba(colour, 255));
    return l;
}

// White text with a thin black outline, readable on any picture.
void addCaption(Scene& scene, const std::string& text, const std::string& font, float size, Vec2 at)
{
    auto caption = label(text, font, size, Rgb::WHITE);
    caption->setOutline(Rgba(0, 0, 0, 255), 1);
    caption->setPosition(at);
    scene.addChild(caption);
}

// Both boxes in addForms come from here, so they differ only in hint, input kind and text.
RefPtr<EditBox> editBox(Vec2 at)
{
    auto box = EditBox::create(Size(300, 45), "images/CommonImages/frame_white_scale9.png",
        PictureSource::File, Rect(40, 40, 20, 20));
    box->setTextFont(kBold, 25);
    box->setTextColor(Rgb::BLACK);
    box->setPosition(at);
    return box;
}

void addBackdrop(Scene& scene)
{
    auto back = Sprite::createFromFile("images/BackgroundImages/game_bg01.jpg");
    back->setPosition(568, 320);
    Size size = back->getContentSize();
    // Taking the larger ratio covers the whole screen and lets the longer side run over the edge.
    // A 1024 x 768 picture would give max(1.109, 0.833) = 1.109 and be drawn about 1136 x 852; the
    // smaller ratio would leave bare strips at the sides.
    back->setScale(std::max(1136 / size.width, 640 / size.height));
    // The low order keeps the backdrop behind the other groups, which do not set one or set a
    // higher one.
    scene.addChild(back, -10);
}

// The alert popup: 9-slice panel, icon, title, wrapped message, a blue button with an outlined title.
void addAlert(Scene& scene)
{
    auto panel = NineSliceSprite::createFromFrameName("pop_bg_ss.png", Rect(40, 120, 20, 40));
    panel->setContentSize(Size(440, 330));
    panel->setPosition(240, 420);
    scene.addChild(panel);

    auto icon = Sprite::createFromFrameName("icon_warning.png");
    // From here on x 220 is the middle of the panel, half of its width of 440. Changing the
    // panel's size means moving each of its children.
    icon->setPosition(220, 150);
    panel->addChild(icon);
    auto title = label("Connection Error!", kBoldItalic, 30, Rgb(162, 101, 0));
    title->setPosition(220, 290);
    panel->addChild(title);
    auto message = Label::create("Internet connection is constantly\nrequired to play this game.",
        kBoldItalic, 20, Size(380, 0), Label::HAlign::Center);
    message->setTextColor(Rgba(43, 43, 43, 255));
    // The anchor is the middle of the top edge, so the text hangs down from y 250. A longer
    // message grows towards the button and not into the title at 290.
    message->setAnchor(Vec2(0.5f, 1));
    message->setPosition(220, 250);
    panel->addChild(message);

    auto okay = Button::create("btn_blue.png", "", "", PictureSource::Frame);
    okay->setPressZoom(-0.1f);
    okay->setTitleFont(kBoldItalic, 36);
    okay->setTitleOutline(Rgba(23, 127, 214, 255), 2);
    okay->setTitleBox(Size(0, 65));
    okay->setTitle("Okay");
    okay->setPosition(220, 58);
    panel->addChild(okay);
}

// The round's side panel: black and white frames, the bingos-left count and a list of winner rows.
void addStatusPanel(Scene& scene)
{
    auto panel = Node::create();
    panel->setContentSize(Size(176, 500));
    // The left edge lands at 950, which leaves 10 units free at the right of the screen.
    panel->setPosition(1136 - 176 - 10, 70);
    scene.addChild(panel);
    const float w = 176;
    const float h = 500;

    auto upper
        = NineSliceSprite::createFromFile("images/CommonImages/frame_black_scale9.png", Rect(40, 40, 20, 20));
    upper->setContentSize(Size(w, 66));
    // Half of the height of 66 below the top, so the frame ends flush with the panel.
    upper->setPosition(w / 2, h - 33);
    panel->addChild(upper);
    auto left = label("3", kBold, 45, Rgb::WHITE);
    left->setPosition(w / 2 - 33, 33);
    upper->addChild(left);
    auto words = Label::create("Bingos\nLeft", kBoldItalic, 24, Size(), Label::HAlign::Center);
    words->setLineGap(-10);
    words->setAnchor(Vec2(0, 0.5f));
    words->setPosition(w / 2 + 7, 33);
    upper->addChild(words);

    auto lower
        = NineSliceSprite::createFromFile("images/CommonImages/frame_white_scale9.png", Rect(40, 40, 20, 20));
    lower->setContentSize(Size(w, 237));
    // Below the upper frame and a gap of 16, then half of this frame's height of 237: the centre
    // is at 500 - 66 - 16 - 118.5 = 299.5.
    lower->setPosition(w / 2, h - 66 - 16 - 118.5f);
    panel->addChild(lower);
    auto man = Sprite::createFromFrameName("icon_man.png");
    man->setPosition(w / 2 - 60, 207);
    lower->addChild(man);
    auto players = label("48", kBold, 30, Rgb::BLACK);
    // Anchored at its right edge, so a number with more digits grows to the left, towards the
    // icon, and its end stays put.
    players->setAnchor(Vec2(1, 0.5f));
    players->setPosition(w / 2 + 34, 207);
    lower->addChild(players);

    // Five rows of 52 with four gaps of 2 need 268 units, more than the 171 given here, so the
    // list has something to scroll.
    auto list = ListView::create(Size(w - 18, 171));
    list->setAnchor(Vec2(0.5f, 0.5f));
    list->setPosition(w / 2, 90.5f);
    list->setItemSpacing(2);
    // Row 1 stands for the player: it has its own background, orange ink and the name "You". The
    // others are called Player 10, 24, 31 and 38.
    for (int i = 0; i < 5; ++i) {
        auto row = Layout::create(Size(157, 52));
        row->setBackgroundPicture(i == 1 ? "player_bg2_me.png" : "player_bg2.png", PictureSource::Frame);
        Rgb ink = i == 1 ? Rgb(200, 90, 0) : Rgb(43, 43, 43);
        auto place = label(std::to_string(i + 1), kBold, 24, ink);
        place->setPosition(22, 26);
        row->addChild(place);
        auto name = label(i == 1 ? "You" : "Player " + std::to_string(10 + i * 7), kBoldItalic, 20, ink);
        name->setAnchor(Vec2(0, 0.5f));
        name->setPosition(44, 26);
        row->addChild(name);
        list->appendItem(row);
    }
    // Has to follow the loop, since the bottom is known only once the rows are in. The last three
    // rows take 160 of the 171 units.
    list->showBottom();
    lower->addChild(list);
}

// Called balls: sheet frames with a number on each, the oldest smaller and faded.
void addBalls(Scene& scene)
{
    auto tray = Sprite::createFromFile("images/CommonImages/nball_bg.png");
    tray->setPosition(700, 590);
    scene.addChild(tray);
    const int numbers[] = { 7, 22, 38, 51, 70 };
    for (int k = 0; k < 5; ++k) {
        // Reads the numbers from the end, so k = 0 is the newest ball, 70, and k = 4 the oldest,
        // 7.
        int n = numbers[4 - k];
        // Fifteen numbers share one frame: 7 gives 6 / 15 + 1 = 1 and 70 gives 69 / 15 + 1 = 5.
        // Subtracting 1 first keeps 15 in the first group and not the second. The five numbers
        // were picked from five different groups, so each ball frame appears once.
        auto ball = Sprite::createFromFrameName("ball_" + std::to_string((n - 1) / 15 + 1) + ".png");
        ball->setAnchor(Vec2(0, 0));
        // The newest ball is at 55 and the rest at 143, 224, 305 and 386. The first step is 88 and
        // the others 81, because the newest is drawn at full size and the rest at 0.8.
        ball->setPosition(k == 0 ? 55 : (k + 1) * 81 - 19, 5);
        ball->setScale(k == 0 ? 1.0f : 0.8f);
        // Without this the number, a child of the ball, would stay solid while the ball fades.
        ball->setOpacityCascades(true);
        // Runs 255, 225, 195, 165, 135. It stays in the range of a byte up to k = 8.
        ball->setOpacity(static_cast<std::uint8_t>(255 - k * 30));
        auto text = label(std::to_string(n), kBold, 35, Rgb::BLACK);
        text->setPosition(41, 0.5f * ball->getContentSize().height);
        ball->addChild(text);
        tray->addChild(ball);
    }
}

// The power button with its gauge filling from the left, and a radial progress beside it.
void addProgress(Scene& scene)
{
    auto power = Button::create("btn_poweritem_game.png", "", "", PictureSource::Frame);
    power->setTitleFont(kBoldItalic, 24);
    power->setTitleBox(Size(0, 90));
    power->setTitle("POWER ITEM");
    power->setPosition(560, 430);
    scene.addChild(power);
    auto gaugeBack = Sprite::createFromFrameName("poweritem_bg.png");
    gaugeBack->setPosition(88, 22);
    power->addChild(gaugeBack);
    auto gauge = ProgressBar::createFromFrameName("poweritem_bar_b.png");
    gauge->setPercentage(68);
    // The same spot as its background, and added after it so that it is drawn on top.
    gauge->setPosition(88, 22);
    power->addChild(gauge);

    auto radial = ProgressBar::createFromFrameName("poweritem_ray1.png");
    // The gauge above keeps the default kind; only this one is switched to a radial fill.
    radial->setKind(ProgressBar::Kind::Radial);
    radial->setPercentage(70);
    radial->setScale(0.6f);
    radial->setPosition(720, 430);
    scene.addChild(radial);
    addCaption(scene, "70 %", kBold, 22, Vec2(720, 430));
}

// Frames flipped, turned, tinted; the missing-picture placeholder; particles.
void addPictures(Scene& scene, RandomSource& random)
{
    const char* items[] = { "icon_item_b01.png", "icon_item_b02.png", "icon_item_b03.png",
        "icon_item_b05.png", "icon_item_b06.png", "icon_item_b07.png" };
    // The icons stand 70 apart, from x 520 to 870. Those at 0, 4 and 5 are left as they are, for
    // comparison with the turned, the mirrored and tinted, and the enlarged one.
    for (int i = 0; i < 6; ++i) {
        auto item = Sprite::createFromFrameName(items[i]);
        item->setPosition(520 + i * 70, 300);
        if (i == 1) {
            item->setRotation(30);
        } else if (i == 2) {
            item->setMirroredX(true);
            item->setColor(Rgb(120, 255, 120));
        } else if (i == 3) {
            item->setScale(1.3f);
        }
        scene.addChild(item);
    }
    auto mark = Sprite::createFromFrameName("game_mark.png");
    mark->setPosition(560, 190);
    scene.addChild(mark);
    auto free = Sprite::createFromFrameName("icon_item_b04.png");
    free->setPosition(640, 190);
    scene.addChild(free);

    // This path must stay one that the pack does not contain, or the placeholder is no longer
    // shown.
    auto missing = Sprite::createFromFile("images/NotInThePack.png");
    missing->setPosition(740, 190);
    scene.addChild(missing);
    addCaption(scene, "missing asset", kBoldItalic, 16, Vec2(740, 145));

    auto sparkle = ParticleEmitter::createFromFile("images/particle_star.plist", random);
    sparkle->setPosition(560, 190);
    // Centred on the mark at 560, 190, with an order high enough to stay above the other groups.
    scene.addChild(sparkle, 1000);
}

// Settings-style title plate with a shadowed, outlined title, an edit box and a page view of two pages.
void addForms(Scene& scene)
{
    auto title = Label::create("Settings", kTitleFont, 42);
    title->setTextColor(Rgba(255, 255, 0, 255));
    title->setOutline(Rgba(128, 64, 0, 255), 2);
    // Falls to the right and down, as y grows upwards.
    title->setShadow(Rgba(0, 0, 0, 64), Vec2(2, -2));
    title->setPosition(560, 530);
    scene.addChild(title);

    auto box = editBox(Vec2(240, 170));
    box->setHintFont(kBoldItalic, 20);
    box->setHint("Original Support Id (9 digits)");
    scene.addChild(box);
    auto typed = editBox(Vec2(240, 115));
    typed->setKind(EditBox::Kind::Numeric);
    // Kind and limit are set before the text goes in, so they already apply when twelve digits
    // arrive at a box meant for nine.
    typed->setCharacterLimit(9);
    typed->insertText("123456789012");
    scene.addChild(typed);

    auto pages = PageView::create(Size(300, 60));
    pages->setPosition(90, 20);
    const Rgba colours[] = { Rgba(40, 90, 200, 255), Rgba(200, 60, 90, 255) };
    for (int i = 0; i < 2; ++i) {
        // Each page is as large as the view, 300 x 60, so one fills it completely.
        auto page = ColorLayer::create(colours[i], 300, 60);
        auto text = label("Page " + std::to_string(i + 1) + " of 2", kBoldItalic, 24, Rgb::WHITE);
        text->setPosition(150, 30);
        page->addChild(text);
        pages->appendPage(page);
    }
    pages->showPage(0);
    scene.addChild(pages);
}

} // namespace

RefPtr<Scene> GalleryScene::create(RandomSource& random)
{
    RefPtr<Scene> scene = Scene::create();
    // Must come before the helpers, which take the scene by reference and do not test it.
    if (!scene) {
        return nullptr;
    }
    addBackdrop(*scene);
    addAlert(*scene);
    addStatusPanel(*scene);
    addBalls(*scene);
    addProgress(*scene);
    addPictures(*scene, random);
    addForms(*scene);
    return scene;
}
