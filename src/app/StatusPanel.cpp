/*
 * Builds the one shared status panel and keeps its labels, bar, purchase note and player picture
 * in step with the profile. Text flows one way, from UserData through showProfile to the labels,
 * either on request or when the watch started in onEnter sees a new panel revision. The purchase
 * note hangs on the same path and compares grant counts to notice an arrival. The picture is apart
 * from this and changes only through refreshPicture. Screens move the panel between them, so it
 * looks up its parent when it needs one.
 */
#include "app/StatusPanel.h"

#include "app/PanelKit.h"
#include "app/ScreenRegistry.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "profile/UserData.h"
#include "profile/UserDataPictureCache.h"

namespace {

constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kDefaultPicture = "images/UserDataImages/nopic_s.png";
constexpr const char* kRefreshKey = "statusPanelRefresh";
constexpr float kDefaultPictureScale = 0.9354839f;
constexpr float kPlayerPictureScale = 1.16f;
// The tag on the picture sprite is the only record of which picture it shows, so whatever changes
// the picture has to set the tag too.
constexpr int kDefaultPictureTag = 0;
constexpr int kPlayerPictureTag = 1;
constexpr float kLevelFontSize = 22;
constexpr float kExpFontSize = 20;
constexpr float kMoneyFontSize = 32;
constexpr float kNoteFontSize = 20;
constexpr float kArrivedSeconds = 4;
constexpr const char* kPurchasePending = "Purchase on its way...";
constexpr const char* kPurchaseArrived = "Purchase added!";

engine::RefPtr<StatusPanel>& sharedPanel()
{
    static engine::RefPtr<StatusPanel> panel;
    return panel;
}

engine::RefPtr<engine::Label> boldLabel(
    const std::string& text, float size, engine::Vec2 anchor, engine::Vec2 at)
{
    auto label = panelkit::label(text, kBoldFont, size);
    if (label) {
        label->setAnchor(anchor);
        label->setPosition(at);
    }
    return label;
}

// Names the child and adds it, and skips a null one, so an optional part that could not be built
// is left out.
template <typename T> void addTo(engine::Node& parent, const engine::RefPtr<T>& child, const char* name)
{
    if (child) {
        child->setName(name);
        parent.addChild(child);
    }
}

} // namespace

StatusPanel* StatusPanel::shared()
{
    engine::RefPtr<StatusPanel>& panel = sharedPanel();
    if (!panel) {
        // Held locally until build succeeds: after a failure nothing is stored, and the next call
        // tries again from the start.
        engine::RefPtr<StatusPanel> built(new StatusPanel());
        if (!built->build()) {
            engine::Log::line("StatusPanel: the status panel could not be built");
            return nullptr;
        }
        panel = built;
    }
    return panel.get();
}

void StatusPanel::resetShared()
{
    // Moving the reference out empties the shared slot first, while the local one keeps the panel
    // alive until it has left its parent.
    if (engine::RefPtr<StatusPanel> panel = std::move(sharedPanel())) {
        panel->removeFromParent();
    }
}

bool StatusPanel::build()
{
    if (!Common::init()) {
        return false;
    }
    setName("statusPan");
    // Heights are measured down from the top edge of the content, so the strip stays there on any
    // screen height: with 640 the money buttons stand at 603, the level bar at 593 and the
    // purchase note at 558.
    const float top = contentNode->getContentSize().height;
    buildLevelBar(top);
    auto coins = buildMoneyButton("images/UserDataImages/coin_bg.png", 195, kCoinsTab, coinsLabel);
    addTo(*contentNode, coins, "coinsButton");
    auto chips = buildMoneyButton("images/UserDataImages/bingochip_bg.png", 165, kChipsTab, chipsLabel);
    addTo(*contentNode, chips, "chipsButton");
    if (coins) {
        coins->setPosition(465, top - 37);
    }
    if (chips) {
        chips->setPosition(715, top - 37);
    }
    purchaseNote = boldLabel("", kNoteFontSize, engine::Vec2(0.5f, 0.5f), engine::Vec2(465, top - 82));
    if (purchaseNote) {
        purchaseNote->setOutline(engine::Rgba(60, 30, 0, 255), 2);
        purchaseNote->setVisible(false);
    }
    addTo(*contentNode, purchaseNote, "purchaseNote");
    // Grants made before the panel existed are taken as already told; without this the first
    // showProfile could announce an old purchase. It must therefore come before that call.
    shownGrants_ = UserData::getInstance()->grantedPurchases();
    showProfile();
    // The level bar alone decides whether the build counts as a success, since the profile texts
    // are not written without it.
    return levelBar != nullptr;
}

void StatusPanel::buildLevelBar(float top)
{
    levelBar = engine::Sprite::createFromFile("images/UserDataImages/lv_bg.png");
    if (!levelBar) {
        return;
    }
    // The level star overhangs the bar's left end: the bar stands far enough in for the star to keep
    // a margin from the window's edge.
    levelBar->setPosition(177, top - 47);
    addTo(*contentNode, levelBar, "levelBar");

    pictureImage = engine::Sprite::createFromFile(kDefaultPicture);
    pictureImage->setPosition(70, 36);
    pictureImage->setScale(kDefaultPictureScale);
    pictureImage->setTag(kDefaultPictureTag);
    addTo(*levelBar, pictureImage, "picture");

    levelIcon = engine::Sprite::createFromFile("images/UserDataImages/icon_lv.png");
    levelIcon->setPosition(22, 38);
    addTo(*levelBar, levelIcon, "levelIcon");

    expBar = engine::ProgressBar::createFromFile("images/UserDataImages/exp_bar.png");
    expBar->setKind(engine::ProgressBar::Kind::Bar);
    expBar->setBarOrigin(engine::ProgressBar::BarOrigin::Left);
    expBar->setAnchor(engine::Vec2(0, 0.5f));
    expBar->setPosition(100, 50);
    // A starting value only; showProfile sets the real percentage at the end of build.
    expBar->setPercentage(100);
    addTo(*levelBar, expBar, "expBar");

    // The experience sits on the bar itself, green when filled: white with a dark outline reads on
    // both the green and the dark part.
    expLabel = boldLabel("", kExpFontSize, engine::Vec2(0, 0.5f), engine::Vec2(108, 50));
    if (expLabel) {
        expLabel->setOutline(engine::Rgba(40, 15, 2, 255), 2);
    }
    addTo(*levelBar, expLabel, "expLabel");

    nameLabel = engine::Label::createSystem("", "DroidSans", 20);
    nameLabel->setAnchor(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(110, 20);
    nameLabel->setTextColor(engine::Rgba(40, 15, 2, 255));
    addTo(*levelBar, nameLabel, "nameLabel");

    // The level number in the middle of its star.
    levelLabel = boldLabel("", kLevelFontSize, engine::Vec2(0.5f, 0.5f), engine::Vec2(22, 38));
    levelLabel->setTextColor(engine::Rgba(86, 51, 0, 255));
    addTo(*levelBar, levelLabel, "levelLabel");
}

engine::RefPtr<engine::Button> StatusPanel::buildMoneyButton(
    const std::string& picture, float labelX, int tab, engine::RefPtr<engine::Label>& label)
{
    auto button = engine::Button::create(picture);
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.05f);
    // Anchored at its right edge, so a longer amount grows to the left and its last digit stays in
    // place. The label goes into the caller's member through the reference, which is how
    // showProfile reaches it later.
    label = boldLabel("0", kMoneyFontSize, engine::Vec2(1, 0.5f), engine::Vec2(labelX, 27));
    addTo(*button, label, "label");
    button->setClickCallback([this, tab](engine::Button&) {
        Common::playEffectSound("sounds/click.mp3");
        // The parent is read at the moment of the tap, because the panel moves from screen to
        // screen; without a parent the tap only makes its sound. The shop is opened with no close
        // callback.
        if (engine::Node* screen = getParent()) {
            ScreenRegistry::popups().shop(*screen, kPopupZOrder, tab, nullptr);
        }
    });
    return button;
}

void StatusPanel::onEnter()
{
    Common::onEnter();
    // The profile may have changed while the panel was on no screen, so it is shown at once and
    // does not wait for the first look of the watch.
    showProfile();
    // A reply taken over by the profile shows on the panel by the next frame. Only a reply, a tap or a
    // timer changes the profile, and each of those runs a frame, so the look never keeps a still
    // screen awake.
    scheduleWatch(
        [this](float) {
            if (UserData::getInstance()->panelRevision() != shownRevision_) {
                showProfile();
            }
        },
        kRefreshKey);
}

void StatusPanel::refreshNumber()
{
    UserData::getInstance()->refreshNumber();
    showProfile();
}

void StatusPanel::showProfile()
{
    const UserData& profile = *UserData::getInstance();
    // Noted before the early return below, so a panel without its level bar does not find the same
    // revision new on every frame.
    shownRevision_ = profile.panelRevision();
    if (!levelBar) {
        return;
    }
    const UserDataPanelText& panel = profile.panelText();
    nameLabel->setText(panel.name);
    // The size is compared first, so the font is set once and not again on each refresh.
    if (panel.smallLevelFont && levelLabel->getFontSize() != UserDataPanelText::kSmallLevelFontSize) {
        levelLabel->setFont(kBoldFont, UserDataPanelText::kSmallLevelFontSize);
    }
    levelLabel->setText(panel.level);
    expLabel->setText(panel.exp);
    coinsLabel->setText(panel.coins);
    chipsLabel->setText(panel.chips);
    if (panel.shrinkCoins) {
        coinsLabel->setScale(UserDataPanelText::kShrunkCoinsScale);
    }
    if (panel.shrinkChips) {
        chipsLabel->setScale(UserDataPanelText::kShrunkChipsScale);
    }
    expBar->setPercentage(panel.expPercent);
    showPurchaseNote(profile);
}

void StatusPanel::showPurchaseNote(const UserData& profile)
{
    if (!purchaseNote) {
        return;
    }
    // A purchase the store charged and the server has not granted yet stays in view until it has;
    // its arrival is told once, for a few seconds.
    if (profile.grantedPurchases() != shownGrants_) {
        shownGrants_ = profile.grantedPurchases();
        // Ends the timer of an earlier announcement. With a second grant 3 seconds after the
        // first, the old timer would otherwise clear the note 1 second later; now the full 4
        // seconds start again.
        purchaseNote->stopAllActions();
        purchaseNote->setText(kPurchaseArrived);
        purchaseNote->setVisible(true);
        arrivalOnShow_ = true;
        Common::playEffectSound("sounds/buy_success.mp3");
        purchaseNote->runAction(engine::Sequence::create(
            engine::Delay::create(kArrivedSeconds), engine::CallAction::create([this] {
                // Cleared before the call, which would otherwise return at the arrivalOnShow_
                // check and leave the arrival text standing. The call then goes back to the
                // pending text if another purchase still waits, or hides the note.
                arrivalOnShow_ = false;
                showPurchaseNote(*UserData::getInstance());
            })));
        return;
    }
    // A profile refresh during the announcement must not overwrite it; the timer above brings the
    // note up to date when it ends.
    if (arrivalOnShow_) {
        return;
    }
    purchaseNote->setText(kPurchasePending);
    purchaseNote->setVisible(profile.pendingPurchases() > 0);
}

void StatusPanel::refreshPicture()
{
    if (!pictureImage) {
        return;
    }
    UserData& profile = *UserData::getInstance();
    const std::string& url = profile.playerData.facebookPic;
    // Both the picture address and the name must be present. If either is missing, a player
    // picture still on show goes back to the default.
    const bool facebookPlayer = !url.empty() && !profile.playerData.facebookName.empty();
    if (!facebookPlayer) {
        if (showsPlayerPicture()) {
            showDefaultPicture();
        }
        return;
    }
    if (showsPlayerPicture()) {
        return;
    }
    const std::string& folder = engine::Director::getInstance().services().fileSystem().writablePath();
    const std::string file = UserDataPictureCache::path(folder, url);
    // No cache path can be made for this address, so the present picture stays.
    if (file.empty()) {
        return;
    }
    // A stored file is shown right away, without a download.
    if (engine::FileSystem::exists(file)) {
        showPictureFile(*pictureImage, file);
        return;
    }
    if (!UserDataPictureCache::isGif(url)) {
        // The callback holds its own reference to the sprite and not the panel, so a download that
        // ends after resetShared still has a live sprite to write to.
        profile.loadImage(
            url, [shown = pictureImage](const std::string& stored) { showPictureFile(*shown, stored); });
    }
}

bool StatusPanel::showsPlayerPicture() const
{
    return pictureImage && pictureImage->getTag() == kPlayerPictureTag;
}

void StatusPanel::showDefaultPicture()
{
    pictureImage->setPictureFile(kDefaultPicture);
    pictureImage->setScale(kDefaultPictureScale);
    pictureImage->setTag(kDefaultPictureTag);
}

bool StatusPanel::showPictureFile(engine::Sprite& sprite, const std::string& file)
{
    // A file that is not a picture (a failed download stored as it came) leaves the sprite as it was.
    engine::RefPtr<engine::Texture> texture = engine::TextureCache::shared().load(file);
    if (!texture) {
        return false;
    }
    sprite.setFrame(engine::SheetFrame::wholePicture(file, texture));
    // A 50 by 50 cut from the picture's corner at scale 1.16 covers 58 by 58 in the level bar,
    // whatever the size of the stored file.
    sprite.showTextureRect(engine::Rect(0, 0, 50, 50));
    sprite.setScale(kPlayerPictureScale);
    // Set only once the texture has loaded. After a bad file the tag still says default, so the
    // next refreshPicture tries again.
    sprite.setTag(kPlayerPictureTag);
    return true;
}

void StatusPanel::comeDownOver(engine::Node& screen)
{
    // Removing the panel drops the old parent's reference; this one keeps the panel alive until
    // the new screen holds it.
    engine::RefPtr<StatusPanel> keep(this);
    // A panel already on this screen stays where it is in the child list, at the z-order it has.
    if (getParent() != &screen) {
        removeFromParent(false);
        screen.addChild(keep, 100);
    }
    setLevelBarVisible(false);
    refreshNumber();
    setPosition(-70, 100);
    // A slide still running from goBackUp would pull against the new one, so it is stopped first.
    stopAllActions();
    runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, engine::Vec2(-70, 90)),
        engine::MoveTo::create(0.1f, engine::Vec2(-70, 0))));
}

void StatusPanel::goBackUp()
{
    stopAllActions();
    // Starts from wherever the panel stands, so closing the shop during the descent turns it round
    // without a jump.
    runAction(engine::MoveTo::create(0.3f, engine::Vec2(-70, 100)));
}

void StatusPanel::setLevelBarVisible(bool visible)
{
    if (!levelBar) {
        return;
    }
    levelBar->setVisible(visible);
    // Each child gets the same flag, so showing the strip also shows a child that was hidden on
    // its own before.
    for (const auto& child : levelBar->getChildren()) {
        child->setVisible(visible);
    }
}
