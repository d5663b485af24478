/*
 * Shows the level-up popup, books its chip bonus and finally runs the callback it was given. The
 * level in UserData is still the old one here, so the reached level is taken as that level plus
 * one throughout. init() builds the panel, books the bonus and schedules the light effects.
 * Continue then either ends the popup or, when the new level unlocks a theme, opens a second
 * dialog over it. Each of these ways out leads through finish(), which empties callback_ as it
 * uses it.
 */
#include "meta/LevelupLayer.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "data/StaticVars.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/TextureCache.h"
#include "profile/UserData.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Frames of numbered picture files ("images/LevelupImages/effect_%02d.png", 1 to count).
engine::RefPtr<engine::FrameSequence> fileFrames(const char* pattern, int count, float seconds)
{
    // A picture that fails to load is left out and the rest close up, so the sequence may be
    // shorter than `count`.
    std::vector<engine::RefPtr<engine::RefCounted>> frames;
    for (int i = 1; i <= count; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, pattern, i);
        if (auto texture = engine::TextureCache::shared().load(path)) {
            frames.emplace_back(engine::SheetFrame::wholePicture(path, texture).get());
        }
    }
    // No frames at all gives null and never an empty sequence; callers rely on that when they take
    // front() after a plain null test.
    return frames.empty() ? nullptr : engine::FrameSequence::create(std::move(frames), seconds);
}

} // namespace

engine::RefPtr<LevelupLayer> LevelupLayer::create(std::function<void()> callback)
{
    engine::RefPtr<LevelupLayer> layer(new LevelupLayer());
    return layer->init(std::move(callback)) ? layer : nullptr;
}

// Looks through themes 1 to 9 and returns the first whose unlock level equals `nextLevel` exactly.
// Theme 0 is not searched, which frees 0 to mean that nothing is unlocked.
int LevelupLayer::unlockedTheme(int nextLevel)
{
    for (int k = 1; k <= 9; ++k) {
        if (StaticVars::unlockLevel[k] == nextLevel) {
            return k;
        }
    }
    return 0;
}

bool LevelupLayer::init(std::function<void()> callback)
{
    if (!Common::init()) {
        return false;
    }
    callback_ = std::move(callback);
    playEffectSound("sounds/levelup.mp3");
    auto panel = panelkit::bigPanel();
    if (!panel) {
        return false;
    }
    panel_ = panel;
    panel->setName("panel");
    const engine::Size area = contentNode->getContentSize();
    panel->setPosition(area.width / 2, area.height / 2);
    contentNode->addChild(panel, 10);
    // Read once, so that the number on the panel and the bonus come from the same level.
    const int level = UserData::getInstance()->playerData.level;
    buildPanel(*panel, level);
    // The bonus is booked here, while the popup is being built, and not on a tap.
    addBonus(*panel, level);
    Popup::openModal(*this, *panel);
    // The glow and the rays wait 0.45 s after the popup is set up.
    runAction(engine::Sequence::create(
        engine::Delay::create(0.35f + 0.1f), engine::CallAction::create([this] { particleStart(); })));
    return true;
}

void LevelupLayer::buildPanel(engine::Node& panel, int level)
{
    // Without any frame glow_ stays null, which particleStart() tests for. Otherwise the loop of
    // up to four pictures, 0.3 s each, already runs while the sprite is hidden.
    if (auto sequence = fileFrames("images/LevelupImages/effect_%02d.png", 4, 0.3f)) {
        glow_ = engine::Sprite::create();
        // The sprite is created without a picture, so it gets the first frame right away; the rays
        // below are set up likewise.
        glow_->setAnimationFrame(sequence->getFrames().front());
        glow_->setPosition(panelkit::kPanelWidth * 0.5f, panelkit::kPanelHeight * 0.65f);
        glow_->setVisible(false);
        glow_->setName("glow");
        glow_->runAction(engine::RepeatForever::create(engine::FrameAnimation::create(sequence)));
        panel.addChild(glow_);
    }
    panelkit::addTitle(panel, "Level Up!", 370, 474);
    if (auto arrow = engine::Sprite::createFromFile("images/LevelupImages/arrow_up.png")) {
        arrow->setPosition(panelkit::kPanelWidth * 0.5f, panelkit::kPanelHeight * 0.55f + 5);
        panel.addChild(arrow);
    }
    if (auto text
        = panelkit::label("You've leveled up!", panelkit::kItalicFont, 30, engine::Rgba(255, 165, 0, 255))) {
        text->setShadow(engine::Rgba(96, 64, 64, 128), engine::Vec2(2, -2));
        text->setPosition(370, 420);
        panel.addChild(text);
    }
    if (auto badge = engine::Sprite::createFromFile("images/LevelupImages/level.png")) {
        // Shifted left by half its width, the badge keeps its right edge at x 370 whatever the
        // picture's size: 200 points wide, it sits at x 270. The level number follows at 460.
        badge->setPosition(370 - badge->getContentSize().width / 2, 265);
        panel.addChild(badge);
    }
    // From an old level of 4 the panel shows 5, the level just reached.
    if (auto number = panelkit::outlinedNumber(std::to_string(level + 1), 80)) {
        number->setPosition(460, 275);
        number->setName("level");
        panel.addChild(number);
    }
    if (auto hint = panelkit::label(
            "Reach higher level for more BONUS!", panelkit::kItalicFont, 27, engine::Rgba(50, 50, 50, 255))) {
        hint->setPosition(370, 120);
        panel.addChild(hint);
    }
    if (auto button = panelkit::blueButton("images/CommonImages/btn_blue_l.png", "Continue")) {
        button->setPosition(365, 60);
        button->setClickCallback([this](engine::Button& tapped) {
            playEffectSound(panelkit::kClickSound);
            // Stays off for good, so one popup cannot open the unlock dialog twice or end twice
            // through this button.
            tapped.setTouchable(false);
            menuActionContinue(&tapped);
        });
        panel.addChild(button);
    }
}

void LevelupLayer::addBonus(engine::Node& panel, int level)
{
    auto band = engine::Sprite::createFromFile("images/CommonImages/highlight_bg.png");
    // Only the display depends on the band. The booking at the end of the method is outside this
    // test, so a missing picture costs the player nothing.
    if (band) {
        band->setColor(engine::Rgb(161, 163, 206));
        band->setPosition(370, 180);
        band->setName("bonus");
        panel.addChild(band);
        const engine::Vec2 centre(band->getContentSize().width / 2, band->getContentSize().height / 2);
        // One line across the band: two lines of it would stand out of the band's 60 points.
        if (auto words = panelkit::label("Bonus Rewards", panelkit::kItalicFont, 26)) {
            words->setOutline(engine::Rgba(64, 64, 64, 128), 1);
            words->setPosition(centre.x - 120, centre.y);
            band->addChild(words);
        }
        if (auto arrow = engine::Sprite::createFromFile("images/LevelupImages/arrow_1.png")) {
            arrow->setColor(engine::Rgb(128, 128, 255));
            arrow->setPosition(centre);
            band->addChild(arrow);
        }
        if (auto chip = engine::Sprite::createFromFile("images/LevelupImages/icon_chip.png")) {
            chip->setPosition(centre.x + 62, centre.y);
            band->addChild(chip);
        }
        // The shown amount and the booked one are the same sum, old level plus 2: level 4 gives 6
        // chips. Change both together.
        if (auto amount = panelkit::outlinedNumber(std::to_string(level + 2), 36)) {
            amount->setPosition(centre.x + 130, centre.y);
            amount->setName("amount");
            band->addChild(amount);
        }
    }
    // The bonus travels with the round report whatever the player taps next.
    UserData::getInstance()->setRewardChange(RewardDataType::CHIP, level + 2);
}

void LevelupLayer::particleStart()
{
    // The glow lives on in the panel, while the rays below are a single burst.
    if (glow_) {
        glow_->setVisible(true);
    }
    auto sequence = fileFrames("images/LevelupImages/p_ray_%02d.png", 7, 0.12f);
    if (!sequence) {
        return;
    }
    auto rays = engine::Sprite::create();
    rays->setAnimationFrame(sequence->getFrames().front());
    const engine::Size area = contentNode->getContentSize();
    rays->setPosition(area.width / 2, area.height / 2);
    rays->setName("rays");
    // Seven frames of 0.12 s, played twice, last about 1.7 s; then the sprite removes itself, so
    // nothing has to keep track of it.
    rays->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::FrameAnimation::create(sequence), 2), engine::RemoveSelf::create()));
    // Order 9 puts the rays just behind the panel, which init() adds at 10.
    contentNode->addChild(rays, 9);
}

void LevelupLayer::menuActionContinue(engine::Node*)
{
    // The level is raised by one here too, so the theme looked up belongs to the level shown on
    // the panel.
    const int theme = unlockedTheme(UserData::getInstance()->playerData.level + 1);
    if (theme == 0) {
        finish();
        return;
    }
    showUnlock(theme);
}

void LevelupLayer::showUnlock(int theme)
{
    auto dim = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 127), safeWidth, winHeight);
    auto panel = panelkit::nineSlice(
        "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), 590, 285);
    // When the dialog cannot be built, the popup still ends properly: the Continue button is
    // already switched off, so the player would otherwise be stuck.
    if (!dim || !panel) {
        finish();
        return;
    }
    dim->setName("unlock");
    panel->setPosition(safeWidth / 2, winHeight / 2);
    panel->setName("panel");
    dim->addChild(panel);
    if (auto icon = engine::Sprite::createFromFile("images/LevelupImages/unlock.png")) {
        icon->setPosition(80, 255);
        panel->addChild(icon);
    }
    if (auto title
        = panelkit::label("New Theme Unlocked!", panelkit::kTitleFont, 42, engine::Rgba(255, 255, 0, 255))) {
        title->setOutline(engine::Rgba(128, 64, 0, 255), 2);
        title->setShadow(engine::Rgba(0, 0, 0, 64), engine::Vec2(2, -2));
        title->setPosition(315, 235);
        panel->addChild(title);
    }
    if (auto band = panelkit::nineSlice("images/CommonImages/highlight_bg.png", engine::Rect(), 580, 65)) {
        band->setColor(engine::Rgb(161, 163, 206));
        band->setPosition(295, 155);
        panel->addChild(band);
    }
    if (auto name = panelkit::label(StaticVars::themeTitle(theme), panelkit::kTitleFont, 45)) {
        name->setOutline(engine::Rgba(0, 0, 0, 255), 2);
        name->setShadow(engine::Rgba(20, 48, 98, 255), engine::Vec2(2, -3));
        name->setPosition(295, 158);
        name->setName("themeTitle");
        panel->addChild(name);
    }
    // A plain pointer on purpose: the buttons sit inside this layer, and a counted reference in
    // their callbacks would make it own itself and never be freed.
    engine::ColorLayer* layer = dim.get();
    // This helper may capture by reference because it is used only within the method. The click
    // callback inside it outlives the method and so takes copies of its values.
    auto addChoice = [&](const std::string& title, float x, bool checkOut) {
        auto button = panelkit::blueButton("images/CommonImages/btn_blue_l.png", title);
        if (!button) {
            return;
        }
        button->setPosition(x, 60);
        if (checkOut) {
            button->setTag(theme + 1);
        }
        button->setClickCallback([this, layer, theme, checkOut](engine::Button& tapped) {
            playEffectSound(panelkit::kClickSound);
            tapped.setTouchable(false);
            // The dim layer holds the tapped button, and the callback run by finish() may remove
            // the popup. Both are therefore held until the handler is through.
            engine::RefPtr<LevelupLayer> keepAlive(this);
            engine::RefPtr<engine::ColorLayer> keepPanel(layer);
            layer->removeFromParent();
            if (checkOut) {
                // Set before finish(), so the callback already finds the chosen theme. The other
                // button leaves newTheme as it was.
                StaticVars::newTheme = theme;
            }
            finish();
        });
        panel->addChild(button);
    };
    addChoice("Check Out", 160, true);
    addChoice("Continue", 430, false);
    Popup::openModal(*dim, *panel);
    addChild(dim, 200);
}

void LevelupLayer::finish()
{
    // The callback leaves the round; it runs once however the popup ends.
    std::function<void()> callback = std::move(callback_);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly; a
    // second call then finds nothing to run. Since the local copy is the one called, the callback
    // may even destroy this layer. The popup is not removed here.
    callback_ = nullptr;
    if (callback) {
        callback();
    }
}
