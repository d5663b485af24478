/*
 * Builds a modal panel that shows two amounts taken from the player's profile and their sum, and
 * turns its two buttons into callbacks. build() stores the amounts first, because the boxes and
 * the total row print the stored members. Both buttons end in close(), which removes the layer and
 * then runs the close callback; the claim button runs the claim callback before that.
 */
#include "lobby/DailyBonusLayer.h"

#include "app/Common.h"
#include "app/PanelKit.h"
#include "app/Popup.h"
#include "engine/core/Director.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "lobby/LobbyRules.h"
#include "profile/UserData.h"

#include <utility>

namespace {

constexpr const char* kBox = "images/BonusImages/bonus_box.png";
constexpr const char* kChip = "images/CommonImages/icon_chip.png";

// The left-middle anchor makes the number grow to the right of its position, so its first digit
// stays beside the chip picture whatever the digit count. Callers check the result for null.
engine::RefPtr<engine::Label> amountLabel(int amount)
{
    auto label = panelkit::outlinedNumber(std::to_string(amount), 50);
    if (label) {
        label->setAnchor(engine::Vec2(0, 0.5f));
    }
    return label;
}

// A picture that cannot be created is left out, and the rest of the panel is still built.
void addPicture(engine::Node& parent, const char* path, engine::Vec2 at)
{
    if (auto picture = engine::Sprite::createFromFile(path)) {
        picture->setPosition(at);
        parent.addChild(picture);
    }
}

} // namespace

// The reference is taken before build() runs, so a layer whose build fails is released on return
// and the caller gets null.
engine::RefPtr<DailyBonusLayer> DailyBonusLayer::create(
    std::function<void()> onClaim, std::function<void()> onClose)
{
    engine::RefPtr<DailyBonusLayer> layer(new DailyBonusLayer());
    return layer->build(std::move(onClaim), std::move(onClose)) ? layer : nullptr;
}

bool DailyBonusLayer::build(std::function<void()> onClaim, std::function<void()> onClose)
{
    if (!engine::ColorLayer::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance().getWindowSize();
    setColor(engine::Rgb(0, 0, 0));
    setContentSize(window);
    onClaim_ = std::move(onClaim);
    onClose_ = std::move(onClose);
    const UserData& profile = *UserData::getInstance();
    // Both amounts are read once, here. A profile that changes while the popup is open does not
    // change the numbers shown.
    levelBonus_ = LobbyRules::levelBonus(profile.playerData.level);
    collectionBonus_ = profile.getCollectionCompleteCount();

    auto panel = panelkit::nineSlice(
        "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), kPanelWidth, kPanelHeight);
    // The panel carries all the content, so the popup fails without it. The labels, pictures and
    // buttons added later are optional and are skipped one by one when they cannot be made.
    if (!panel) {
        return false;
    }
    panel->setPosition(window.width / 2, window.height / 2);
    panel->setName("panel");
    addChild(panel, Common::kPopupZOrder);
    panelkit::addTitle(*panel, "Daily Bonus", 370, 450);
    // The boxes are centred at x 195 and 545, 175 to each side of the panel's middle at 370, where
    // the plus sign stands. The name is set straight on the returned pointer, so addBonusBox()
    // must not return null.
    addBonusBox(*panel, kPanelWidth / 2 - 175, "images/BonusImages/b_star.png", engine::Vec2(252, 106.5f),
        levelBonus_, "Level Bonus")
        ->setName("levelBonus");
    addPicture(*panel, "images/BonusImages/icon_plus.png", engine::Vec2(370, 305));
    addBonusBox(*panel, kPanelWidth / 2 + 175, "images/BonusImages/b_puzzle.png", engine::Vec2(254, 108.5f),
        collectionBonus_, "Collection Bonus")
        ->setName("collectionBonus");
    addTotalRow(*panel);
    addButtons(*panel);
    Popup::openModal(*this, *panel);
    return true;
}

engine::Node* DailyBonusLayer::addBonusBox(
    engine::Node& panel, float x, const char* badge, engine::Vec2 badgeAt, int amount, const char* caption)
{
    auto box = engine::Sprite::createFromFile(kBox);
    // An empty sprite takes the place of a missing box picture, so that the chip, amount and
    // caption still have a parent and the caller still has a node to name.
    if (!box) {
        box = engine::Sprite::create();
    }
    box->setPosition(x, 305);
    panel.addChild(box);
    // Chip, amount, badge from left to right: a three-digit amount still ends before the badge.
    addPicture(*box, kChip, engine::Vec2(72, 106));
    addPicture(*box, badge, badgeAt);
    if (auto number = amountLabel(amount)) {
        number->setPosition(112, 106);
        number->setName("amount");
        box->addChild(number);
    }
    if (auto text = panelkit::label(caption, panelkit::kItalicFont, 30)) {
        text->setPosition(154, 21);
        box->addChild(text);
    }
    // The panel holds the box as its child, so the plain pointer stays usable for as long as the
    // box remains on the panel.
    return box.get();
}

void DailyBonusLayer::addTotalRow(engine::Node& panel)
{
    if (auto row = panelkit::nineSlice(
            "images/CommonImages/frame_inner2_scale9.png", engine::Rect(20, 20, 13, 16), 640, 70)) {
        row->setColor(engine::Rgb(252, 237, 148));
        row->setPosition(370, 160);
        panel.addChild(row);
    }
    if (auto word = panelkit::label("Total", panelkit::kItalicFont, 35, engine::Rgba(220, 118, 0, 255))) {
        word->setAnchor(engine::Vec2(0, 0.5f));
        word->setPosition(231, 160);
        panel.addChild(word);
    }
    addPicture(panel, "images/CommonImages/arrow_1.png", engine::Vec2(335, 160));
    addPicture(panel, kChip, engine::Vec2(397, 160));
    // The sum comes from the same two members the boxes show, so the three numbers agree: 20 and 3
    // give 23. Arrow, chip and number follow the word from left to right at x 335, 397 and 446.
    if (auto total = amountLabel(levelBonus_ + collectionBonus_)) {
        total->setPosition(446, 165);
        total->setName("total");
        panel.addChild(total);
    }
}

void DailyBonusLayer::addButtons(engine::Node& panel)
{
    if (auto claim = panelkit::blueButton(
            "images/CommonImages/btn_blue_l.png", "Claim", engine::Rgba(23, 127, 214, 255))) {
        claim->setPosition(370, 60);
        claim->setClickCallback([this](engine::Button& tapped) {
            Common::playEffectSound(panelkit::kClickSound);
            // Touch goes off before the claim callback runs, so a second tap cannot claim twice
            // from this popup.
            tapped.setTouchable(false);
            // The callback and close() can both drop the last outside reference to the layer. This
            // one keeps the members valid until the handler ends.
            engine::RefPtr<DailyBonusLayer> keep(this);
            if (onClaim_) {
                onClaim_();
            }
            close();
        });
        panel.addChild(claim);
    }
    if (auto shut = engine::Button::create("images/CommonImages/btn_close.png")) {
        shut->setPressZoom(-0.1f);
        shut->setPosition(kPanelWidth - 24, kPanelHeight - 24);
        shut->setName("close");
        shut->setClickCallback([this](engine::Button& tapped) {
            Common::playEffectSound(panelkit::kClickSound);
            tapped.setEnabled(false);
            // As in the claim handler, the layer must outlive its removal from the parent. The
            // claim callback is not run on this path.
            engine::RefPtr<DailyBonusLayer> keep(this);
            close();
        });
        panel.addChild(shut);
    }
}

// Moves the close callback into a local variable before anything else, so it can run after the
// layer has left its parent and does not depend on the members any more. A second call finds
// onClose_ empty and reports nothing. Clearing onClaim_ releases whatever that callback had
// captured; the claim button gets here only after its own callback has returned.
void DailyBonusLayer::close()
{
    std::function<void()> onClose = std::move(onClose_);
    onClose_ = nullptr;
    onClaim_ = nullptr;
    removeFromParent();
    if (onClose) {
        onClose();
    }
}
