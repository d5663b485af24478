/*
 * Sells the player one to four cards for a round and then counts down to its start. A tap on a
 * card button checks the chips on hand, sends any unanswered round report, then sends the
 * purchase; an accepted reply takes off the price and starts refreshClock, which calls itself once
 * a second until it switches to the round. isChoosing guards that path: it is set at the tap and
 * cleared only when the chips fall short or the reply is turned down. init builds the fixed parts,
 * while onEnter adds the card buttons, either the normal four or the tutorial's overlay.
 */
#include "bingo/CardSelectScene.h"

#include "app/Modal.h"
#include "app/PanelKit.h"
#include "app/Popup.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/StatusPanel.h"
#include "bingo/PendingRoundReport.h"
#include "bingo/RoundServices.h"
#include "data/Helpers.h"
#include "data/StaticVars.h"
#include "deal/RoundDeal.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/SheetCache.h"
#include "profile/UserData.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kSheet = "images/Pack/pattern.plist";
constexpr const char* kCountdownSound = "sounds/countdown.mp3";
// Tab numbers that openShop hands to the shop popup unchanged, so they must match the shop's own
// numbering.
constexpr int kPowerItemsTab = 1;
constexpr int kChipsTab = 3;
constexpr int kKeysTab = 4;
const engine::Rgba kCountColor(255, 239, 59, 255);

// As a player reads: 1 and 2 on top, 3 and 4 below.
constexpr std::array<engine::Vec2, 4> kCardOffsets { engine::Vec2(-256, 5), engine::Vec2(64, 5),
    engine::Vec2(-256, -195), engine::Vec2(64, -195) };

// The effects of the round, loaded while the countdown runs.
constexpr std::array<const char*, 14> kRoundEffects { "sounds/item_drop.mp3", "sounds/item_get.mp3",
    "sounds/m_ready_go.mp3", "sounds/m_round_over.mp3", "sounds/m_bad_bingo.mp3", "sounds/m_bingo_1.mp3",
    "sounds/m_bingo_2.mp3", "sounds/switch_card.mp3", "sounds/poweritem_use.mp3", "sounds/poweritem.mp3",
    "sounds/daub.mp3", "sounds/undaub.mp3", "sounds/card_change.mp3", "sounds/last_bingo_countdown.mp3" };

// The number is padded to two digits to match the frame names in the sheet: 3 gives "win_w03.png"
// and 13 gives "win_w13.png".
std::string patternName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "win_w%02d.png", i);
    return name;
}

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

} // namespace

engine::RefPtr<engine::Scene> CardSelectScene::scene(int theme)
{
    return makeScene<CardSelectScene>(theme);
}

// When init fails the caller gets null, and the local reference lets go of the half-built screen.
engine::RefPtr<CardSelectScene> CardSelectScene::create(int theme)
{
    engine::RefPtr<CardSelectScene> screen(new CardSelectScene());
    return screen->init(theme) ? screen : nullptr;
}

bool CardSelectScene::init(int hotel)
{
    // The pattern sheet has to be loaded before addRightColumn runs, because that looks up the
    // pattern frames by name. onExit unloads it again.
    engine::SheetCache::shared().loadSheet(kSheet);
    services().audio().preloadEffect(kCountdownSound);
    if (!Common::init()) {
        return false;
    }
    setTag(kTag);
    theme = hotel;
    StaticVars::currentTheme = hotel;
    chosenCards = 0;
    // A negative countdown means that none has started; refreshClock relies on this to build the
    // banner on its first call only.
    countdown = -1;
    isChoosing = false;
    UserData::getInstance()->refreshNumber();
    addBackground();
    addTopBar();
    addRightColumn();
    addFrame();
    return true;
}

void CardSelectScene::addBackground()
{
    char path[64];
    // The remainder plus one picks a picture from 1 to 5, so a draw of 13 gives game_bg04.jpg.
    std::snprintf(
        path, sizeof path, "images/BackgroundImages/game_bg0%u.jpg", services().random().next() % 5 + 1);
    auto background = engine::Sprite::createFromFile(path);
    if (!background) {
        return;
    }
    const engine::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The largest of the three factors makes the picture cover the window in both directions
        // without ever shrinking it. An 800 by 600 picture in a 960 by 640 window gets max(1, 1.2,
        // 1.07) = 1.2, and the surplus height hangs over the edges. The size check above keeps an
        // empty picture from causing a division by zero.
        background->setScale(std::max({ 1.0f, winWidth / size.width, winHeight / size.height }));
    }
    background->setPosition(winWidth / 2, winHeight / 2);
    background->setName("background");
    addChild(background, 0);
}

engine::RefPtr<engine::Button> CardSelectScene::iconButton(
    const std::string& picture, const std::string& name)
{
    auto button = engine::Button::create(picture);
    if (button) {
        button->setPressZoom(-0.1f);
        button->setName(name);
    }
    return button;
}

void CardSelectScene::addTopBar()
{
    if (auto settings = iconButton("images/CommonImages/btn_setting.png", "settings")) {
        settings->setPosition(safeWidth - 37, winHeight - 37);
        settings->setClickCallback([this](engine::Button&) {
            playEffectSound(panelkit::kClickSound);
            ScreenRegistry::popups().settings(*this, nullptr);
        });
        contentNode->addChild(settings);
    }
    if (auto lobby = iconButton("images/CommonImages/btn_lobby.png", "lobby")) {
        lobby->setPosition(54, winHeight - 57);
        lobby->setClickCallback([this](engine::Button&) {
            playEffectSound(panelkit::kClickSound);
            // Once a purchase is under way the lobby button only clicks, so the player cannot walk
            // out between paying and the start of the round.
            if (!isChoosing) {
                SceneSwitch::go(SceneChange::CardSelectToLobby, ScreenRegistry::scenes().lobby());
            }
        });
        contentNode->addChild(lobby);
    }
    if (auto shop = iconButton("images/CommonImages/btn_shop.png", "shop")) {
        shop->setPosition(167, winHeight - 57);
        shop->setClickCallback([this](engine::Button&) {
            playEffectSound(panelkit::kClickSound);
            openShop(kPowerItemsTab);
        });
        contentNode->addChild(shop);
    }
}

void CardSelectScene::addRightColumn()
{
    const engine::Size area = contentNode->getContentSize();
    const float x = area.width / 2 + 382;
    const float y = area.height / 2 + 150;
    UserData& profile = *UserData::getInstance();
    // Puts a button into the column at height `at` and wires its tap. A null button, from a
    // missing picture, is passed straight back, so the callers' if statements skip the decoration
    // too. The click callback owns its copy of the action, because the arguments of this call are
    // long gone when the player taps.
    auto place = [&](engine::RefPtr<engine::Button> button, float at, std::function<void()> action) {
        if (!button) {
            return button;
        }
        button->setPosition(x, at);
        button->setClickCallback([action = std::move(action)](engine::Button&) {
            playEffectSound(panelkit::kClickSound);
            action();
        });
        contentNode->addChild(button);
        return button;
    };
    // Returns the label it was given, null included, so that the caller can keep it for later
    // updates.
    auto centreLabel = [](engine::Button& button, engine::RefPtr<engine::Label> label) {
        if (label) {
            label->setPosition(button.getContentSize().width / 2, button.getContentSize().height / 2);
            button.addChild(label);
        }
        return label;
    };

    // Top to bottom, 12 points apart: collection, power items, the winning patterns, keys.
    if (auto power = place(iconButton("images/CardSelectImages/btn_poweritem.png", "power"), y - 90,
            [this] { openShop(kPowerItemsTab); })) {
        // Kept in a member, like the key count below, because refreshNumbers rewrites it after a
        // visit to the shop. The collection count is not kept and shows the value from when the
        // screen was built.
        powerCountLabel = centreLabel(*power,
            panelkit::label(std::to_string(profile.getPowerCount()), panelkit::kBoldFont, 40, kCountColor));
    }
    if (auto collection
        = place(iconButton("images/CardSelectImages/btn_collection.png", "collection"), y + 32,
            [this] { ScreenRegistry::popups().collection(*this, kPopupZOrder, theme, false, nullptr); })) {
        centreLabel(*collection,
            panelkit::label(
                std::to_string(profile.getCollectionCount(theme)), panelkit::kBoldFont, 40, kCountColor));
        if (auto of = panelkit::label("/16", panelkit::kBoldFont, 32, kCountColor)) {
            // Anchored at its left edge, the "/16" begins 25 points right of the button's centre,
            // where the count itself is centred, and grows away from it.
            of->setAnchor(engine::Vec2(0, 0.5f));
            of->setPosition(
                collection->getContentSize().width / 2 + 25, collection->getContentSize().height / 2);
            collection->addChild(of);
        }
    }
    if (auto patterns = place(iconButton("images/CardSelectImages/btn_bingowin.png", "patterns"), y - 234,
            [this] { showWinningPattern(); })) {
        patterns->setTitleFont(panelkit::kItalicFont, 24);
        patterns->setTitle("MORE");
        patterns->setTitleBox(engine::Size(0, 34));
        patterns->setTitleOffset(engine::Vec2(0, -55)); // under the pattern picture
        std::vector<engine::RefPtr<engine::RefCounted>> frames;
        for (int i = 1; i <= 13; ++i) {
            // A frame that the sheet lacks is left out, so the animation simply gets shorter
            // instead of holding a null entry.
            if (auto frame = engine::SheetCache::shared().find(patternName(i))) {
                frames.emplace_back(frame.get());
            }
        }
        auto sequence = engine::FrameSequence::create(std::move(frames), 0.5f);
        auto shown = engine::Sprite::createFromFrameName(patternName(1));
        if (sequence && shown) {
            shown->setPosition(
                patterns->getContentSize().width / 2, patterns->getContentSize().height / 2 + 18);
            shown->runAction(engine::RepeatForever::create(engine::FrameAnimation::create(sequence)));
            patterns->addChild(shown);
        }
    }
    if (auto keys = place(iconButton("images/CardSelectImages/btn_key.png", "keys"), y - 379,
            [this] { openShop(kKeysTab); })) {
        keyCountLabel = centreLabel(*keys,
            panelkit::label(std::to_string(profile.playerData.keys), panelkit::kBoldFont, 40,
                engine::Rgba(0, 0, 0, 255)));
    }
}

// The card buttons lie over this frame but are not its children: addCardButtons places them on its
// own parent. Moving the frame therefore means adjusting kCardOffsets as well.
void CardSelectScene::addFrame()
{
    const engine::Size area = contentNode->getContentSize();
    auto frame = panelkit::nineSlice("images/CommonImages/frame_trans_scale9.png", engine::Rect(), 748, 500);
    if (!frame) {
        return;
    }
    frame->setPosition(area.width / 2 - 96, area.height / 2 - 55);
    frame->setName("frame");
    contentNode->addChild(frame);
    if (auto check = engine::Sprite::createFromFile("images/CardSelectImages/icon_check_s.png")) {
        check->setPosition(167, 460);
        frame->addChild(check);
    }
    if (auto title
        = panelkit::label("Select Cards to Play", panelkit::kTitleFont, 45, engine::Rgba(255, 255, 0, 255))) {
        title->setOutline(engine::Rgba(128, 64, 0, 255), 2);
        title->setShadow(engine::Rgba(0, 0, 0, 64), engine::Vec2(2, -2));
        title->setPosition(400, 460);
        frame->addChild(title);
    }
}

void CardSelectScene::onEnter()
{
    Common::onEnter();
    StaticVars::s_bgmVolume = 0.7f;
    // Even hotels play bgm_main1 and odd ones bgm_main2: theme 0 gives 1, theme 1 gives 2, theme 2
    // gives 1 again.
    playBackgroundMusic("sounds/bgm_main" + std::to_string(theme % 2 + 1) + ".mp3");
    // The panel is shared between screens and must leave its old parent before it can join this
    // one. The local reference keeps it alive in between, when no parent holds it.
    engine::RefPtr<StatusPanel> status(StatusPanel::shared());
    if (status) {
        status->removeFromParent(false);
        status->setPositionX(-70);
        addChild(status, 100);
        status->setLevelBarVisible(false);
    }
    // In this state the overlay brings its own card buttons, so the normal ones and the rating
    // question are both skipped.
    if (StaticVars::tutorialState == 1) {
        showTutorialOverlay();
        return;
    }
    addCardButtons(*contentNode, false);
    maybeAskForRating();
}

void CardSelectScene::onExit()
{
    engine::SheetCache::shared().unloadSheet(kSheet);
    Common::onExit();
}

// Builds the button for index + 1 cards, without a position or a click callback, which
// addCardButtons supplies. With `live` false it looks the same but takes no touch. Null is
// returned only when the button's own picture is missing; a missing part on top is just left out.
engine::RefPtr<engine::Button> CardSelectScene::cardButton(int index, bool live)
{
    const int count = index + 1;
    auto button = engine::Button::create("images/CardSelectImages/card_area.png");
    if (!button) {
        return nullptr;
    }
    button->setName("card" + std::to_string(count));
    const engine::Size size = button->getContentSize();
    for (int c = 0; c < count; ++c) {
        if (auto card = engine::Sprite::createFromFile("images/CardSelectImages/card.png")) {
            card->setScale(0.85f);
            // Each further card is shifted 20 points right and 5 up, so the fourth lies 60 and 15
            // points from the first and the fan shows how many are bought.
            card->setPosition(size.width * 0.22f + 20.0f * c, size.height / 2 + 5.0f * c);
            button->addChild(card);
        }
    }
    if (auto number
        = panelkit::label(std::to_string(count), panelkit::kBoldFont, 70, engine::Rgba(101, 220, 251, 255))) {
        number->setOutline(engine::Rgba(0, 0, 0, 255), 2);
        number->setPosition(size.width * 0.75f, size.height * 0.7f);
        button->addChild(number);
    }
    if (auto word = panelkit::label(
            count == 1 ? "CARD" : "CARDS", panelkit::kItalicFont, 32, engine::Rgba(0, 0, 0, 255))) {
        word->setOutline(engine::Rgba(255, 255, 255, 255), 2);
        word->setPosition(size.width * 0.75f, size.height * 0.47f);
        button->addChild(word);
    }
    // The price shown and the price charged both come from cardPrice, so they cannot drift apart.
    // Three cards in hotel 2 cost 3 × (2 + 1) = 9 chips.
    if (auto price = panelkit::outlinedNumber(std::to_string(cardPrice(theme, count)), 35)) {
        price->setPosition(size.width * 0.68f, size.height * 0.18f);
        price->setName("price");
        button->addChild(price);
    }
    if (auto chip = engine::Sprite::createFromFile("images/CommonImages/icon_chip.png")) {
        chip->setPosition(size.width * 0.86f, size.height * 0.18f);
        button->addChild(chip);
    }
    // The button starts invisible at scale 0 and pops up past its full size before settling. The
    // delay grows with the index, so the four appear one after another at 0.5, 0.7, 0.9 and 1.1 s.
    button->setScale(0);
    button->runAction(engine::Sequence::create(engine::Delay::create(index / 5.0f + 0.5f),
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.05f, 0.9f),
        engine::ScaleTo::create(0.02f, 1.0f)));
    if (!live) {
        button->setTouchable(false);
        return button;
    }
    button->setTouchCallback([](engine::Button& pressed, engine::Button::TouchPhase phase) {
        if (phase == engine::Button::TouchPhase::Began) {
            // The press enlarges the button slightly. Moved leaves the size alone, and whatever
            // other phase ends the touch brings it back to 1, so a cancelled touch does not leave
            // it enlarged.
            pressed.setScale(1.05f);
        } else if (phase != engine::Button::TouchPhase::Moved) {
            pressed.setScale(1.0f);
        }
    });
    return button;
}

void CardSelectScene::addCardButtons(engine::Node& parent, bool tutorial)
{
    const engine::Size area = contentNode->getContentSize();
    for (int i = 0; i < 4; ++i) {
        // In the tutorial only the one-card button can be tapped; the other three are there to be
        // seen.
        auto button = cardButton(i, !tutorial || i == 0);
        if (!button) {
            continue;
        }
        // The offsets count from the middle of contentNode. The tutorial overlay is given the same
        // size, so the buttons land on the same spots with either parent.
        button->setPosition(area.width / 2 + kCardOffsets[i].x, area.height / 2 + kCardOffsets[i].y);
        // The callback outlives this pass of the loop, so it captures its own copy of the count.
        const int count = i + 1;
        button->setClickCallback([this, count, tutorial](engine::Button& tapped) {
            playEffectSound(panelkit::kClickSound);
            if (!tutorial) {
                menuActionCardSelect(&tapped, count);
                return;
            }
            // The tutorial round: no chips are spent and nothing is sent.
            tapped.setTouchable(false);
            // onEnter shows the overlay only in state 1, so moving on to 2 keeps it from appearing
            // again when card selection is next entered.
            StaticVars::tutorialState = 2;
            SceneSwitch::go(SceneChange::CardSelectToTutorial, ScreenRegistry::scenes().tutorial());
        });
        parent.addChild(button);
    }
}

void CardSelectScene::showTutorialOverlay()
{
    auto overlay = engine::Node::create();
    overlay->setContentSize(contentNode->getContentSize());
    overlay->setName("tutorial");
    modalLayer(overlay.get());
    contentNode->addChild(overlay, 500);
    // The buttons belong to the overlay, not to contentNode, so they are drawn with it at z-order
    // 500, above the rest of the screen.
    addCardButtons(*overlay, true);
    const engine::Size area = contentNode->getContentSize();
    // The centre of the one-card button. The bubble and the arrow are placed relative to it, so
    // they follow if kCardOffsets changes.
    const engine::Vec2 one(area.width / 2 + kCardOffsets[0].x, area.height / 2 + kCardOffsets[0].y);
    if (auto bubble
        = panelkit::nineSlice("images/TutorialImages/tutorial_pop3.png", engine::Rect(), 579, 204)) {
        bubble->setPosition(one.x + 380, one.y + 20);
        overlay->addChild(bubble);
        if (auto text = panelkit::paragraph(
                "You can buy up to\n4 Bingo Cards to play.\nBuy 1 card with Bingo Chips\nnow to play.",
                panelkit::kItalicFont, 27, engine::Rgba(0, 0, 0, 255))) {
            text->setPosition(579.0f / 2, 204.0f / 2);
            bubble->addChild(text);
        }
    }
    if (auto arrow = engine::Sprite::createFromFile("images/TutorialImages/tutorial_arrow.png")) {
        arrow->setPosition(one.x + 170, one.y);
        arrow->setName("arrow");
        // The arrow squeezes to 0.8 wide and 1.3 tall while moving 10 points left, then undoes
        // both. The two moves must cancel out, or the arrow would creep away with each repeat.
        arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.3f, 0.8f, 1.3f),
                                         engine::MoveBy::create(0.3f, engine::Vec2(-10, 0))),
                engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f),
                    engine::MoveBy::create(0.3f, engine::Vec2(10, 0))))));
        overlay->addChild(arrow);
    }
}

void CardSelectScene::maybeAskForRating()
{
    engine::KeyValueStore& store = services().keyValueStore();
    // Asks only players who have a play count of at least 3, have finished the tutorial and have
    // not yet accepted the question.
    if (store.getInt("playcount", 0) < 3 || store.getBool("didReview", false)
        || !store.getBool("didTutorial", false)) {
        return;
    }
    // The remainder runs from 0 to 99 and only 0 to 19 go on, so about one eligible visit in five
    // brings up the question.
    if (services().random().next() % 100 >= 20) {
        return;
    }
    showConfirm(
        "Rate this game!", "Are you enjoying Pellamor?\nRate stars or give us a review!", "OK", "LATER",
        [](bool ok) {
            // With LATER nothing is stored, so the question may return on a later visit. OK stores
            // didReview, which ends it for good.
            if (!ok) {
                return;
            }
            engine::Services& shared = services();
            shared.urlOpener().openUrl("market://details?id=com.corvane.Pellamor");
            shared.keyValueStore().setBool("didReview", true);
            shared.keyValueStore().flush();
        },
        true);
}

// Starts the purchase of `n` cards. The button is used only to carry the check mark and may be
// null. Taps that come while an earlier choice is still being handled are dropped, so one round is
// not paid for twice.
void CardSelectScene::menuActionCardSelect(engine::Node* button, int n)
{
    if (isChoosing) {
        return;
    }
    isChoosing = true;
    chosenCards = n;
    if (UserData::getInstance()->playerData.chips < cardPrice(theme, n)) {
        showAlert(
            "Not Enough Chips", "You do not have enough Bingo Chips.\nGo and get some now!",
            [this] { openShop(kChipsTab); }, true, true);
        // Nothing has been sent yet, so the choice is released and the player can tap again, for
        // instance after buying chips or to take fewer cards.
        isChoosing = false;
        return;
    }
    if (button) {
        if (auto check = engine::Sprite::createFromFile("images/CardSelectImages/icon_check_l.png")) {
            check->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            check->setName("check");
            button->addChild(check);
        }
    }
    playEffectSound("sounds/card_select.mp3");
    // The indicator stays up beyond the reply: only a rejected purchase stops it here, while a
    // successful one keeps it until the round begins.
    startIndicator();
    // A round report that got no answer before goes first, so its gains are settled before a new round.
    PendingRoundReport::sendThen(*this, [this] { sendPurchase(); });
}

void CardSelectScene::sendPurchase()
{
    // The fields are user, card count, hotel and client version, in that order. Hotels count from
    // 0 here and from 1 in the request, so user 12 buying three cards in hotel 0 sends
    // "12::3::1::" and then the version.
    const std::string fields = ServerRequest::fields("%d::%d::%d::%s",
        UserData::getInstance()->playerData.userId, chosenCards, theme + 1, ServerRequest::kClientVersion);
    RequestSender(services().httpClient(), *this)
        .send(ServerRequest::create(ServerEndpoint::GetGameInfo, fields),
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onHttpRequestCompleted_StartGame(client, response);
            });
}

void CardSelectScene::onHttpRequestCompleted_StartGame(engine::HttpClient*, engine::HttpResponse* response)
{
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    // isChoosing stays set on this path, because the alert leads to a restart of the start-up and
    // not back to choosing cards.
    if (result.failure == ReplyFailure::Request) {
        ReplyCheck::showConnectionAlert(*this, [] { ScreenRegistry::restartStartUp(); });
        return;
    }
    // For other failures the player stays on this screen, so the indicator and the guard are both
    // released and a new choice is possible.
    if (!result) {
        stopIndicator();
        isChoosing = false;
        return;
    }
    UserData& profile = *UserData::getInstance();
    profile.refreshWithResponsePacket(*result.packet);
    // The price comes off only after the reply has been accepted; both failure paths return before
    // this line and leave the chips as they were.
    profile.playerData.chips -= cardPrice(theme, chosenCards);
    profile.refreshNumber();
    // The countdown is started before the sounds are loaded, so its banner is set up first and the
    // loading falls into the waiting time.
    refreshClock();
    engine::AudioEngine& audio = services().audio();
    for (const char* effect : kRoundEffects) {
        audio.preloadEffect(effect);
    }
    // One spoken call for each number from 1 to 75, loaded now so that the round need not fetch
    // them while calling.
    for (int i = 1; i <= 75; ++i) {
        audio.preloadEffect("sounds/m_" + std::to_string(i) + ".mp3");
    }
}

// The first call, from the purchase reply, sets up the countdown and the banner; later calls come
// from the timer at the end and only move it on. The wait runs on even when the banner or its
// label could not be made.
void CardSelectScene::refreshClock()
{
    if (countdown < 0) {
        // The round's seed sets the countdown, so its server knows when the first number falls.
        countdown = RoundDeal::countdown(RoundServices::streams());
        auto banner = engine::Sprite::createFromFile("images/CommonImages/black_bg.png");
        if (banner) {
            banner->setName("clockBanner");
            banner->setPosition(-374, winHeight / 2 - 60);
            const engine::Size size = banner->getContentSize();
            // The band's picture is see-through; two more beneath it keep the card tiles from showing
            // through the digits.
            for (int layer = 0; layer < 2; ++layer) {
                if (auto under = engine::Sprite::createFromFile("images/CommonImages/black_bg.png")) {
                    under->setPosition(size.width / 2, size.height / 2);
                    banner->addChild(under, -1);
                }
            }
            // The clock picture stands beside the digits, not behind them.
            if (auto timer = engine::Sprite::createFromFile("images/CardSelectImages/timer.png")) {
                timer->setPosition(size.width / 2 - 165, 80);
                timer->setScale(0.8f);
                banner->addChild(timer);
            }
            if (auto text = panelkit::label("Game Starts in:", panelkit::kItalicFont, 36)) {
                text->setPosition(374, 140);
                banner->addChild(text);
            }
            clockLabel = panelkit::label("", panelkit::kBoldFont, 65);
            if (clockLabel) {
                clockLabel->setPosition(374, 80);
                banner->addChild(clockLabel);
            }
            // The banner slides in from the left, overshoots its resting place by 45 points and
            // settles back.
            banner->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.3f, engine::Vec2(safeWidth / 2 - 45, winHeight / 2 - 60)),
                engine::MoveTo::create(0.1f, engine::Vec2(safeWidth / 2 - 90, winHeight / 2 - 60))));
            contentNode->addChild(banner, 200);
            // The banner tells the wait; the indicator still holds every touch until the round.
            hideIndicatorPicture();
        }
    }
    if (clockLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "00:%02d", countdown);
        clockLabel->setText(text);
    }
    // Sounds at 3, 2 and 1; the 0 brings the scene change instead.
    if (countdown >= 1 && countdown <= 3) {
        // Straight through the audio engine, so it sounds with the effects switched off too.
        services().audio().playEffect(kCountdownSound);
    }
    // Returning here leaves the timer unset, so the countdown stops at 0 and the scene switch is
    // asked for once.
    if (countdown == 0) {
        SceneSwitch::go(SceneChange::CardSelectToRound, ScreenRegistry::scenes().round(theme, chosenCards));
        return;
    }
    // A single-shot timer that each call sets anew. Starting from 7 it fires seven times, so the
    // round begins about 7 s after the banner appears.
    scheduleOnce(
        [this](float) {
            countdown -= 1;
            refreshClock();
        },
        1.0f, "countdown");
}

// Passed to the shop as its callback. Either label can be null if its button or text could not be
// created, hence the checks.
void CardSelectScene::refreshNumbers()
{
    UserData& profile = *UserData::getInstance();
    if (powerCountLabel) {
        powerCountLabel->setText(std::to_string(profile.getPowerCount()));
    }
    if (keyCountLabel) {
        keyCountLabel->setText(std::to_string(profile.playerData.keys));
    }
}

void CardSelectScene::openShop(int tab)
{
    ScreenRegistry::popups().shop(*this, kPopupZOrder, tab, [this] { refreshNumbers(); });
}

void CardSelectScene::showWinningPattern()
{
    auto dim = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 127), winWidth, winHeight);
    auto panel = panelkit::bigPanel();
    if (!dim || !panel) {
        // Both parts are needed, so if either is missing nothing has been added to the screen and
        // the tap has no effect.
        return;
    }
    dim->setName("patternsPopup");
    panel->setPosition(safeWidth / 2, winHeight / 2 - 20);
    panel->setName("panel");
    dim->addChild(panel);
    const std::array<float, 5> columns { 116, 243, 370, 497, 624 };
    for (int i = 1; i <= 13; ++i) {
        auto pattern = engine::Sprite::createFromFrameName(patternName(i));
        if (!pattern) {
            continue;
        }
        // Patterns 1 to 5 fill the top row and 6 to 10 the middle one: number 7 has column index 6
        // % 5 = 1, so it stands at 243, 219. The last three take columns 1 to 3 (i - 10), which
        // centres them in the bottom row.
        if (i <= 10) {
            pattern->setPosition(columns[(i - 1) % 5], i <= 5 ? 346 : 219);
        } else {
            pattern->setPosition(columns[i - 10], 92);
        }
        panel->addChild(pattern);
    }
    panelkit::addTitle(*panel, "Bingo Patterns!", 370, 480);
    if (auto line = panelkit::label(
            "Five in a Line or Four Corners", panelkit::kItalicFont, 27, engine::Rgba(43, 43, 43, 255))) {
        line->setPosition(370, 435);
        panel->addChild(line);
    }
    if (auto close = engine::Button::create("images/CommonImages/btn_close.png")) {
        close->setPressZoom(-0.1f);
        close->setPosition(panelkit::kPanelWidth - 22, panelkit::kPanelHeight - 32);
        close->setName("close");
        // The callback holds a plain pointer on purpose: the layer owns the panel, which owns this
        // button and its callback, so a counted reference here would form a ring and the popup
        // would never be freed.
        engine::ColorLayer* layer = dim.get();
        close->setClickCallback([layer](engine::Button& tapped) {
            services().audio().playEffect(panelkit::kClickSound);
            tapped.setTouchable(false);
            // Removing the popup frees this button while its callback runs.
            engine::RefPtr<engine::ColorLayer> keepAlive(layer);
            layer->removeFromParent();
        });
        panel->addChild(close);
    }
    Popup::openModal(*dim, *panel, Popup::PopIn::FromHalf);
    addChild(dim, kPopupZOrder);
}
