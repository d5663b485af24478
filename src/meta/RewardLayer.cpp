/*
 * Builds the round's reward panel and runs it as a chain of steps: the tallies count up from zero,
 * the chests are paid for and opened, the rewards fly into the tallies, and "Continue" ends it.
 * The profile singleton carries the data: chest rewards are booked into its reward tallies at
 * once, while the labels catch up when updateNumbers() runs. Keys leave the player's record when
 * the chests open, but the key tally takes that loss only at "Continue", through keysSpent_. The
 * flags chestsOpened_ and continued_ keep these bookings from happening twice.
 */
#include "meta/RewardLayer.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "data/StaticVars.h"
#include "deal/RoundStreams.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/SheetCache.h"
#include "meta/ChestRoll.h"
#include "profile/UserData.h"

#include <utility>

namespace {

// init() loads this sheet before the panel is filled and onExit() unloads it; the chest, the
// lights and the flying rewards are looked up by frame name in between.
constexpr const char* kSheet = "images/Pack/Reward.plist";
constexpr int kKeysTab = 4;

// A row's index in kTallies is its slot, shared by tallyLabels_, tallyIcons_ and the `pulsing`
// array in flyRewards(). Those arrays hold four entries, so another row needs all of them to grow.
// `x` places the icon and its label and is also where a flying reward lands.
struct Tally {
    RewardDataType kind;
    const char* icon;
    float x;
    const char* sprite; // the flying reward's frame
};

// Experience, Bingo Chips, coins and keys, left to right.
constexpr std::array<Tally, 4> kTallies { {
    { RewardDataType::XP, "images/CommonImages/icon_xp.png", 207, "rwd_xp.png" },
    { RewardDataType::CHIP, "images/CommonImages/icon_chip.png", 315, "rwd_chip.png" },
    { RewardDataType::COIN, "images/CommonImages/icon_coin.png", 423, "rwd_coin.png" },
    { RewardDataType::KEYS, "images/CommonImages/icon_key.png", 531, "rwd_key.png" },
} };

// A kind without a row in kTallies falls back to slot 0, experience, so the result is a valid
// index for any input.
std::size_t slotOf(RewardDataType kind)
{
    for (std::size_t i = 0; i < kTallies.size(); ++i) {
        if (kTallies[i].kind == kind) {
            return i;
        }
    }
    return 0;
}

// Keys are the default branch, so any kind other than the three named ones also draws from the key
// chest. The caller passes the round's own generator, which ties the amounts to the round's seed.
int chestAmount(RewardDataType kind, int theme, const UniformRandom32& random)
{
    const RewardConfigView config = StaticVars::profileConfig();
    switch (kind) {
    case RewardDataType::XP:
        return StaticVars::xpChest(theme, config, random);
    case RewardDataType::CHIP:
        return StaticVars::chipChest(theme, config, random);
    case RewardDataType::COIN:
        return StaticVars::coinChest(theme, config, random);
    default:
        return StaticVars::keyChest(theme, config, random);
    }
}

// Takes 0.5 s in all and ends at scale 1, so it suits nodes that normally stand at full size. Each
// call builds a new sequence for one node to run.
engine::RefPtr<engine::Sequence> pulse()
{
    return engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0.2f, 0.9f),
        engine::ScaleTo::create(0.1f, 1.0f));
}

} // namespace

engine::RefPtr<RewardLayer> RewardLayer::create(std::function<void()> callback, int theme)
{
    engine::RefPtr<RewardLayer> layer(new RewardLayer());
    return layer->init(std::move(callback), theme) ? layer : nullptr;
}

// On success the panel is complete and already popping in. The callback is stored before any
// button exists, since "Continue" ends up calling it.
bool RewardLayer::init(std::function<void()> callback, int theme)
{
    engine::SheetCache::shared().loadSheet(kSheet);
    if (!Common::init()) {
        return false;
    }
    callback_ = std::move(callback);
    theme_ = theme;
    panel_ = panelkit::bigPanel();
    if (!panel_) {
        return false;
    }
    panel_->setName("panel");
    const engine::Size area = contentNode->getContentSize();
    panel_->setPosition(area.width / 2, area.height / 2);
    contentNode->addChild(panel_);
    panelkit::addTitle(*panel_, "Round Rewards", 370, 474);
    if (auto frame = panelkit::nineSlice(
            "images/CommonImages/frame_inner1_scale9.png", engine::Rect(20, 20, 60, 60), 690, 313)) {
        frame->setPosition(370, 268);
        panel_->addChild(frame);
    }
    if (auto band = panelkit::nineSlice("images/CommonImages/highlight_bg.png", engine::Rect(), 690, 60)) {
        band->setColor(engine::Rgb(251, 231, 95));
        band->setPosition(370, 378);
        panel_->addChild(band);
    }
    addTallies(*panel_);
    addKeyButton(*panel_);
    addChest(*panel_);
    addOpenAll(*panel_);
    // Like every popup over a screen, it keeps the touches from the round below.
    Popup::openModal(*this, *panel_);
    // The labels are built showing 0 and wait 0.8 s, so the counting starts after the panel has
    // begun to open.
    runAction(engine::Sequence::create(
        engine::Delay::create(0.8f), engine::CallAction::create([this] { updateNumbers(); })));
    return true;
}

void RewardLayer::onEnter()
{
    Common::onEnter();
    playEffectSound("sounds/rewards.mp3");
}

void RewardLayer::onExit()
{
    engine::SheetCache::shared().unloadSheet(kSheet);
    Common::onExit();
}

// A missing picture or label leaves its slot null, and later code tests each slot before use.
// Labels are named "tally0" to "tally3" by slot.
void RewardLayer::addTallies(engine::Node& panel)
{
    for (std::size_t i = 0; i < kTallies.size(); ++i) {
        tallyIcons_[i] = engine::Sprite::createFromFile(kTallies[i].icon);
        if (tallyIcons_[i]) {
            tallyIcons_[i]->setPosition(kTallies[i].x, 379);
            panel.addChild(tallyIcons_[i]);
        }
        tallyLabels_[i] = NumberLabel::create(0, panelkit::kBoldFont, 32, engine::Rgb(255, 255, 255), false);
        if (tallyLabels_[i]) {
            tallyLabels_[i]->setOutline(engine::Rgba(0, 0, 0, 255), 2);
            tallyLabels_[i]->setPosition(kTallies[i].x, 328);
            tallyLabels_[i]->setName("tally" + std::to_string(i));
            panel.addChild(tallyLabels_[i]);
        }
    }
}

void RewardLayer::addKeyButton(engine::Node& panel)
{
    keyButton_ = engine::Button::create("curr_key.png", "", "", engine::PictureSource::Frame);
    if (!keyButton_) {
        return;
    }
    keyButton_->setAnchor(engine::Vec2(1, 0));
    keyButton_->setPosition(715, 113);
    keyButton_->setPressZoom(-0.05f);
    keyButton_->setName("keyButton");
    keyButton_->setClickCallback([this](engine::Button&) {
        playEffectSound(panelkit::kClickSound);
        showShop();
    });
    panel.addChild(keyButton_);
    // This shows the keys the player owns, not the keys tally of the round. It is refreshed when
    // the chests are paid for and when the shop closes.
    keyCountLabel_ = NumberLabel::create(
        UserData::getInstance()->playerData.keys, panelkit::kBoldFont, 35, engine::Rgb(43, 43, 43), false);
    if (keyCountLabel_) {
        const engine::Size size = keyButton_->getContentSize();
        keyCountLabel_->setPosition(size.width / 2, size.height / 2);
        keyCountLabel_->setName("keys");
        keyButton_->addChild(keyCountLabel_);
    }
}

void RewardLayer::addChest(engine::Node& panel)
{
    chest_ = engine::Sprite::createFromFrameName("treasurechest_close.png");
    if (chest_) {
        chest_->setAnchor(engine::Vec2(1, 0));
        chest_->setPosition(462, 103);
        chest_->setName("chest");
        panel.addChild(chest_);
    }
    UserData& profile = *UserData::getInstance();
    // Every round shows at least one chest.
    if (profile.getRewardData(RewardDataType::CHEST) == 0) {
        // The minimum is written into the tally itself, not just the label, so menuActionOpenAll()
        // reads the same count and charges a key for this chest too. A tally of 0 becomes 1; a
        // tally of 3 stays 3.
        profile.setRewardChange(RewardDataType::CHEST, 1);
    }
    if (auto count = panelkit::label("x" + std::to_string(profile.getRewardData(RewardDataType::CHEST)),
            panelkit::kBoldFont, 32, engine::Rgba(43, 43, 43, 255))) {
        count->setAnchor(engine::Vec2(0, 0.5f));
        count->setPosition(464, 144);
        count->setName("chestCount");
        panel.addChild(count);
    }
}

void RewardLayer::addOpenAll(engine::Node& panel)
{
    actionButton_ = panelkit::blueButton("images/CommonImages/btn_blue_l.png", "Open All");
    if (!actionButton_) {
        return;
    }
    actionButton_->setPosition(370, 60);
    // The button goes dead before the chests are handled. With too few keys it stays dead until
    // closeShop() revives it or makeContinue() replaces it.
    actionButton_->setClickCallback([this](engine::Button& tapped) {
        playEffectSound(panelkit::kClickSound);
        tapped.setEnabled(false);
        menuActionOpenAll(&tapped);
    });
    panel.addChild(actionButton_);
}

// Runs twice in a full pass: shortly after the panel is built, and again once the chest rewards
// have landed. Each label moves to the profile's current tally, so nothing is added up here.
void RewardLayer::updateNumbers()
{
    const UserData& profile = *UserData::getInstance();
    for (std::size_t i = 0; i < kTallies.size(); ++i) {
        if (tallyLabels_[i]) {
            tallyLabels_[i]->setNumberWithAnimate(profile.getRewardData(kTallies[i].kind));
        }
    }
}

void RewardLayer::menuActionOpenAll(engine::Node*)
{
    // The chests open once: a second tap (after the shop, say) would pay and draw them again.
    if (chestsOpened_) {
        return;
    }
    UserData& profile = *UserData::getInstance();
    const int chests = profile.getRewardData(RewardDataType::CHEST);
    // It is all chests or none: 3 chests with 2 keys opens the need-keys popup and changes
    // nothing, while exactly 3 keys is enough. Because chestsOpened_ is still false on that path,
    // the player can buy keys and try again.
    if (profile.playerData.keys < chests) {
        showNeedKeys();
        return;
    }
    chestsOpened_ = true;
    playEffectSound("sounds/open_chest.mp3");
    // The payment is recorded in two places. With 5 keys and 3 chests the player's record drops to
    // 2 now, and keysSpent_ holds 3 until menuActionContinue() takes it off the key tally.
    keysSpent_ += chests;
    profile.playerData.keys -= chests;
    if (keyCountLabel_) {
        keyCountLabel_->setNumber(profile.playerData.keys);
    }
    // Copied to a local so that the lambda below can capture it by value without capturing the
    // layer.
    const int theme = theme_;
    // The round's seed decides what its chests hold, as its server can tell.
    const RoundStreams streams
        = RoundStreams::of(profile.roundSeed, StaticVars::systemRandom(), StaticVars::systemRandom());
    // Amounts and kinds are drawn from separate streams of the same round, so drawing one does not
    // use up numbers of the other.
    const UniformRandom32 amounts = streams.draws(RoundStreams::Kind::ChestAmounts).random;
    ChestRoll::Result opened = ChestRoll::open(chests, profile.getCollectionCount(theme_),
        streams.draws(RoundStreams::Kind::ChestKinds).random,
        [theme, amounts](RewardDataType kind) { return chestAmount(kind, theme, amounts); });
    // Remembered for the end of the flight, where it decides between the collection popup and
    // "Continue".
    pieceWon_ = opened.pieceWon;
    // The rewards are booked before the animation starts. The tally labels keep their old numbers
    // until flyRewards() calls updateNumbers() at the end.
    for (const ChestData& reward : opened.rewards) {
        profile.setRewardChange(reward.kind, reward.amount);
    }
    if (chest_) {
        chest_->setFrameName("treasurechest_open.png");
    }
    for (const char* glow : { "light_1.png", "light_2.png" }) {
        if (auto light = engine::Sprite::createFromFrameName(glow)) {
            light->setPosition(370, 244);
            panel_->addChild(light);
        }
    }
    flyRewards(opened.rewards);
}

void RewardLayer::flyRewards(const std::vector<ChestData>& rewards)
{
    const int n = static_cast<int>(rewards.size());
    // One flag per tally slot, so an icon pulses once even when several rewards land on it. It is
    // set before the sprite is created, so a missing picture does not cost the icon its pulse.
    std::array<bool, 4> pulsing {};
    for (int i = 0; i < n; ++i) {
        const std::size_t slot = slotOf(rewards[i].kind);
        pulsing[slot] = true;
        auto sprite = engine::Sprite::createFromFrameName(kTallies[slot].sprite);
        if (!sprite) {
            continue;
        }
        if (auto amount = panelkit::label(
                std::to_string(rewards[i].amount), panelkit::kBoldFont, 16, engine::Rgba(126, 74, 0, 255))) {
            amount->setPosition(32, 14);
            sprite->addChild(amount);
        }
        sprite->setPosition(370, 190);
        sprite->setScale(0);
        sprite->setName("reward" + std::to_string(i));
        // Centres the row on x 370 with 72 between neighbours: three rewards stand at 298, 370 and
        // 442, a single one at 370.
        const engine::Vec2 lined(406 - 36.0f * n + 72.0f * i, 244);
        const engine::Vec2 icon(kTallies[slot].x, 379);
        // Reward i starts i * 0.1 s late, and the shared wait grows with n so that the whole row
        // is seen before the first one leaves. The two shrinking steps add up to 0.3 s, the length
        // of the move beside them.
        sprite->runAction(engine::Sequence::create(engine::Delay::create(i * 0.1f),
            engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f), engine::MoveTo::create(0.3f, lined)),
            engine::Delay::create(1.0f + n * 0.1f),
            engine::Spawn::create(engine::MoveTo::create(0.3f, icon),
                engine::Sequence::create(
                    engine::ScaleTo::create(0.2f, 0.5f), engine::ScaleTo::create(0.1f, 0.0f))),
            engine::RemoveSelf::create()));
        // Earlier rewards get the higher z-order and cover later ones where they overlap.
        panel_->addChild(sprite, 1000 - i);
    }
    // The last reward lands at n * 0.2 + 1.5 s, so this is 0.1 s after it. For three rewards the
    // first lands at 1.9 s, the last at 2.1 s, and the pulse and the count-up begin at 2.2 s.
    // Changing a duration in the flight means changing this sum too.
    const float settle = n * 0.2f + 1.6f;
    for (std::size_t slot = 0; slot < pulsing.size(); ++slot) {
        if (pulsing[slot] && tallyIcons_[slot]) {
            tallyIcons_[slot]->runAction(engine::Sequence::create(engine::Delay::create(settle), pulse()));
        }
    }
    // Runs on the layer rather than on a reward sprite, since the sprites remove themselves at the
    // end of their flight.
    runAction(engine::Sequence::create(engine::Delay::create(settle), engine::CallAction::create([this] {
        updateNumbers();
        if (pieceWon_) {
            showCollectionDetail();
        } else {
            makeContinue();
        }
    })));
}

void RewardLayer::showNeedKeys()
{
    // At most one such popup is kept; an earlier one is taken down before its replacement is
    // built.
    if (needKeys_) {
        needKeys_->removeFromParent();
        needKeys_ = nullptr;
    }
    auto popup = Common::create();
    auto panel = panelkit::nineSlice(
        "images/CommonImages/pop_bg_mini_scale9.png", engine::Rect(20, 20, 110, 110), 590, 300);
    if (!popup || !panel) {
        return;
    }
    popup->setOpacity(127);
    popup->setName("needKeys");
    const engine::Size area = popup->contentNode->getContentSize();
    panel->setPosition(area.width / 2, area.height / 2);
    panel->setName("panel");
    popup->contentNode->addChild(panel);
    if (auto icon = engine::Sprite::createFromFile("images/CommonImages/icon_key.png")) {
        icon->setPosition(295, 228);
        panel->addChild(icon);
    }
    if (auto text = panelkit::label(
            "You need more keys to open...", panelkit::kItalicFont, 30, engine::Rgba(0, 0, 0, 255))) {
        text->setPosition(295, 150);
        panel->addChild(text);
    }
    // Called only inside this function, so capturing by reference is fine here. The click handler
    // outlives the function and therefore copies `buy` and the layer pointer instead.
    auto addChoice = [&](const std::string& title, float x, bool buy) {
        auto button = panelkit::blueButton(
            "images/CommonImages/btn_blue.png", title, engine::Rgba(23, 127, 214, 255));
        if (!button) {
            return;
        }
        button->setPressZoom(0);
        button->setPosition(x, 62);
        button->setClickCallback([this, buy](engine::Button& tapped) {
            playEffectSound(panelkit::kClickSound);
            tapped.setTouchable(false);
            // A reference of its own keeps the popup, and with it the tapped button, alive until
            // this handler has finished, even after the popup leaves its parent.
            engine::RefPtr<engine::Node> closing = needKeys_;
            if (buy) {
                showShop();
            } else {
                makeContinue();
            }
            if (closing) {
                closing->removeFromParent();
            }
            // Clears the member only if it still names the popup this tap closed, so one put there
            // in the meantime would be kept.
            if (needKeys_ == closing) {
                needKeys_ = nullptr;
            }
        });
        panel->addChild(button);
    };
    addChoice("Skip", 175, false);
    addChoice("Buy", 415, true);
    Popup::popIn(*panel);
    needKeys_ = popup;
    addChild(popup, 1000);
}

void RewardLayer::showCollectionDetail()
{
    // "Continue" appears only through the close callback, so the player sees the piece before
    // leaving the round.
    ScreenRegistry::popups().collection(*this, 2000, theme_, true, [this] { makeContinue(); });
}

// Reached from three places: the end of the flight without a piece, the closing of the collection
// popup, and "Skip". After "Skip" the chests stay closed and no key has been spent.
void RewardLayer::makeContinue()
{
    // Clearing the member also tells closeShop() that there is no "Open All" left to revive. The
    // new button is held by the panel alone.
    if (actionButton_) {
        actionButton_->removeFromParent();
        actionButton_ = nullptr;
    }
    auto button = panelkit::blueButton("images/CommonImages/btn_blue_l.png", "Continue");
    if (!button) {
        return;
    }
    button->setPosition(370, 60);
    button->setScale(0.5f);
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.05f, 1.0f)));
    // It reacts on the release of the touch and plays no sound.
    button->setTouchCallback([this](engine::Button& tapped, engine::Button::TouchPhase phase) {
        // The callback is told of every touch phase, so the others are dropped. The enabled test
        // stops a second release after the first has disabled the button.
        if (phase != engine::Button::TouchPhase::Ended || !tapped.isEnabled()) {
            return;
        }
        tapped.setEnabled(false);
        menuActionContinue(&tapped);
    });
    panel_->addChild(button);
}

void RewardLayer::menuActionContinue(engine::Node*)
{
    // The keys spent are booked once, whatever calls this again.
    if (continued_) {
        return;
    }
    continued_ = true;
    UserData& profile = *UserData::getInstance();
    // Booked as a negative change: 3 keys spent lower the tally by 3. When the chests were skipped
    // this is a change of 0.
    profile.setRewardChange(RewardDataType::KEYS, -keysSpent_);
    // Reaching the limit exactly counts: 80 experience plus a tally of 20 with a limit of 100
    // opens the level-up popup. On that path the completion callback is handed to the popup and
    // not called here.
    if (profile.playerData.exp + profile.getRewardData(RewardDataType::XP) >= profile.playerData.maxExp) {
        showLevelup();
        return;
    }
    if (callback_) {
        callback_();
    }
}

void RewardLayer::showLevelup()
{
    ScreenRegistry::popups().levelup(*this, 1000, callback_);
}

// The shop's z-order of 2000 puts it above the need-keys popup at 1000, which is still on screen
// when "Buy" calls this. Where no status panel exists, the shop opens without one.
void RewardLayer::showShop()
{
    ScreenRegistry::popups().shop(*this, 2000, kKeysTab, [this] { closeShop(); });
    if (StatusPanel* status = StatusPanel::shared()) {
        status->comeDownOver(*this);
    }
}

// Counterpart of showShop(): shows the keys now owned and sends the status panel back. It does not
// retry the opening, so the player has to tap "Open All" again.
void RewardLayer::closeShop()
{
    if (keyCountLabel_) {
        keyCountLabel_->setNumber(UserData::getInstance()->playerData.keys);
    }
    if (StatusPanel* status = StatusPanel::shared()) {
        status->goBackUp();
    }
    // Back from the shop, "Open All" is live again only while the chests are still closed: once they
    // opened (or while they fly) the button is "Continue" or on its way to it.
    if (actionButton_ && !chestsOpened_) {
        actionButton_->setEnabled(true);
    }
    if (keyButton_) {
        keyButton_->setEnabled(true);
    }
}
