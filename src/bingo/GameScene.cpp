/*
 * Runs one bingo round on the screen. initRound builds the picture, bars, panels and cards; the
 * first onEnter adds the opponents, the rules and the driver. From then on advanceRound hands the
 * elapsed time to the driver, and play() shows the events that come back. Cards report bingos,
 * daubs and items through the booking methods, which do nothing until the rules exist. The power
 * button works on gaugeValue_, drawnItem_ and isCooling_ together. A finished round goes from the
 * banner to the summary, the rewards and the sending of the result.
 */
#include "bingo/GameScene.h"

#include "app/Modal.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "bingo/RoundResult.h"
#include "bingo/RoundServices.h"
#include "bingo/rules/PowerGauge.h"
#include "data/StaticVars.h"
#include "deal/ChanceRolls.h"
#include "deal/ItemKindDraw.h"
#include "deal/RoundSchedule.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/SheetCache.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"
#include "protocol/EncipheredInteger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

constexpr const char* kGameSheet = "images/Pack/Game.plist";
const std::string kCountdownSound = "sounds/last_bingo_countdown.mp3"; // made once, not at each bingo
constexpr const char* kClockKey = "roundClock";
constexpr float kCardWidth = 372;
constexpr float kCardHeight = 505;
constexpr float kPageHeight = 525;
constexpr float kPanelWidth = 176;
constexpr float kPanelHeight = 500;
constexpr float kPanelShift = 360;
constexpr int kBackgrounds = 5;

std::string formatted(const char* format, int value)
{
    // Longer text would be cut at 63 characters; the longest one made here, a background path, has
    // 37.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Gives a pointer into the player's data so that a caller can also lower the count. Kinds without
// a case give null. ownedPowerItems dereferences the result unchecked, so each kind in
// ItemKindDraw::kKinds needs a case here.
int* ownedCount(PlayerData& player, ItemType kind)
{
    switch (kind) {
    case ItemType::Coins:
        return &player.itemCoins;
    case ItemType::Chips:
        return &player.itemChips;
    case ItemType::SingleCell:
        return &player.itemSingle;
    case ItemType::DoubleCell:
        return &player.itemDouble;
    case ItemType::InstantBingo:
        return &player.itemInstant;
    case ItemType::Chest:
        return &player.itemChest;
    default:
        return nullptr;
    }
}

// Handed to RoundRules as its booking function. The kind arrives as a plain int, so its values
// must agree with those of RewardDataType.
void bookReward(int kind, int delta)
{
    UserData::getInstance()->setRewardChange(static_cast<RewardDataType>(kind), delta);
}

} // namespace

RefPtr<engine::Scene> GameScene::scene(int theme, int cards)
{
    return makeScene<GameScene>(theme, cards);
}

RefPtr<GameScene> GameScene::create(int theme, int cards)
{
    RefPtr<GameScene> round(new GameScene());
    return round->initRound(theme, cards) ? round : nullptr;
}

bool GameScene::initRound(int theme, int cards)
{
    if (!Common::init()) {
        return false;
    }
    // Loaded before the buttons are built, because some of them take their pictures from the sheet
    // by frame name. onExit unloads it.
    engine::SheetCache::shared().loadSheet(kGameSheet);
    setTag(kTag);
    // Theme and card count are brought into range rather than refused, so a theme of -1 plays as 0
    // and a request for 0 cards gives one.
    theme_ = std::clamp(theme, 0, StaticVars::kHotelCount - 1);
    cardCount_ = std::clamp(cards, 1, RoundRules::kBonusBingos);
    StaticVars::currentTheme = theme_;
    gaugeValue_ = convertToEncString(0);
    // Taken once: the round's cards, calls and opponents come from the seed of the round bought.
    streams_ = RoundServices::streams();
    UserData::getInstance()->initRewardData();
    addBackground();
    addTopBar();
    addPanels();
    addCards();
    // An odd count also gets a filler card, so 3 cards make 4 entries; hence the test for at
    // least, not for equal.
    return cards_.size() >= static_cast<std::size_t>(cardCount_);
}

void GameScene::addBackground()
{
    // The picture is drawn from the general random source and not from streams_, which serve the
    // round itself. Adding 1 makes the file numbers begin at 01.
    const int picture = drawUniform(kBackgrounds, RoundServices::random()) + 1;
    auto background
        = engine::Sprite::createFromFile(formatted("images/BackgroundImages/game_bg%02d.jpg", picture));
    background->setPosition(Vec2(winWidth / 2, winHeight / 2));
    const Size size = background->getContentSize();
    // The larger ratio makes the picture cover the whole window and lets the rest run over the
    // edge. A 960 by 640 picture in a 1136 by 640 window is scaled by about 1.18, not by 1. The
    // test keeps an empty picture from causing a division by zero.
    if (size.width > 0 && size.height > 0) {
        background->setScale(std::max(winWidth / size.width, winHeight / size.height));
    }
    addChild(background, 0);
}

void GameScene::addTopBar()
{
    using engine::Button;
    const float y = winHeight - 57;
    lobbyButton_ = Button::create("images/CommonImages/btn_lobby.png");
    lobbyButton_->setPosition(Vec2(54, y));
    lobbyButton_->setName("lobby");
    lobbyButton_->setClickCallback([this](Button&) {
        Common::playEffectSound("sounds/click.mp3");
        showConfirm(
            "Return to Lobby?", "You will loss all your current\nrewards if you leave now.", "Lobby",
            "Cancel",
            [this](bool yes) {
                if (yes) {
                    goLobby();
                }
            },
            true);
    });
    contentNode->addChild(lobbyButton_);

    shopButton_ = Button::create("images/CommonImages/btn_shop.png");
    shopButton_->setPosition(Vec2(167, y));
    shopButton_->setName("shop");
    shopButton_->setClickCallback([this](Button&) {
        Common::playEffectSound("sounds/click.mp3");
        showShop(kPowerItemsTab);
    });
    contentNode->addChild(shopButton_);

    ballTray_ = engine::Sprite::createFromFile("images/CommonImages/nball_bg.png");
    ballTray_->setPosition(Vec2(503, y));
    ballTray_->setName("ballTray");
    contentNode->addChild(ballTray_);
    balls_ = std::make_unique<BallTray>(*ballTray_);

    panelButton_ = Button::create("btn_all_1.png", "", "", engine::PictureSource::Frame);
    panelButton_->setPosition(Vec2(768, y)); // right of the tray, clear of its last ball
    panelButton_->setName("panel");
    panelButton_->setClickCallback([this](Button&) {
        Common::playEffectSound("sounds/click.mp3");
        menuActionAll();
    });
    contentNode->addChild(panelButton_);

    powerButton_ = PowerItemButton::create(UserData::getInstance()->getPowerCount());
    powerButton_->setPosition(Vec2(safeWidth - 98, y));
    powerButton_->setName("power");
    powerButton_->setClickCallback([this](Button&) {
        Common::playEffectSound("sounds/click.mp3");
        menuActionItem();
    });
    contentNode->addChild(powerButton_);
}

void GameScene::addPanels()
{
    const Size size(kPanelWidth, kPanelHeight);
    playerPanel_ = PlayerStatusLayer::create(size);
    playerPanel_->setPosition(Vec2(safeWidth - 93, (winHeight - 120) / 2));
    playerPanel_->setName("players");
    contentNode->addChild(playerPanel_);
    numberPanel_ = NumberStatusLayer::create(size);
    // Waits hidden to the right of its place until menuActionAll slides it in. With a safeWidth of
    // 1136 the place is at x 1043 and the panel waits at 1403.
    numberPanel_->setPosition(Vec2(safeWidth - 93 + kPanelShift, (winHeight - 120) / 2));
    numberPanel_->setVisible(false);
    numberPanel_->setName("numbers");
    contentNode->addChild(numberPanel_);
}

void GameScene::addCards()
{
    using engine::Button;
    // A page holds two cards side by side and is at least 764 wide; a fifth of any width beyond
    // that goes into spreading the cards. With a safeWidth of 1136 the page is 880 wide and the
    // spread is about 23.
    const float pageWidth = std::max(764.0f, safeWidth - 256);
    const float spread = (pageWidth - 764) * 0.2f;
    const Size cardSize(kCardWidth, kCardHeight);
    for (int c = 0; c < cardCount_; ++c) {
        if (auto card = CardObject::create(engine::Rect(Vec2(), cardSize), this, c)) {
            card->setName("card" + std::to_string(c));
            cards_.push_back(card);
        }
    }
    // Fills the free half of the last page. The filler lies in cards_ like a real card, so loops
    // over cards_ meet it too.
    if (cardCount_ % 2 == 1) {
        if (auto filler = CardObject::createEmptyCard(engine::Rect(Vec2(), cardSize))) {
            filler->setName("filler");
            cards_.push_back(filler);
        }
    }
    cardPages_
        = engine::PageView::create(Size(pageWidth, kPageHeight), engine::PageView::Direction::Vertical);
    cardPages_->setBounces(false);
    cardPages_->setAnchor(Vec2(0.5f, 0.5f));
    cardPages_->setPosition(Vec2((safeWidth - 196) / 2, (winHeight - 115) / 2));
    cardPages_->setName("cards");
    // Two cards make a page: entries 0 and 1 go on page 0, entries 2 and 3 on page 1. The inner
    // test also stops at the end of cards_ if a card could not be made.
    for (std::size_t first = 0; first < cards_.size(); first += 2) {
        auto page = engine::Node::create();
        page->setContentSize(Size(pageWidth, kPageHeight));
        page->setName("page" + std::to_string(first / 2));
        for (std::size_t k = first; k < first + 2 && k < cards_.size(); ++k) {
            // At the smallest width the left card starts at 10 and ends at 382, and the right one
            // starts at 392, which leaves a gap of 10. Half of the spread is then added on either
            // side of the middle.
            const float x
                = k == first ? pageWidth / 2 - kCardWidth - spread / 2 : pageWidth / 2 + 10 + spread / 2;
            cards_[k]->setPosition(Vec2(x, 10));
            page->addChild(cards_[k]);
        }
        cardPages_->appendPage(page);
    }
    cardPages_->setPageTurnCallback([this](engine::PageView&) { onPageTurned(); });
    contentNode->addChild(cardPages_);

    pageButton_ = Button::create("btn_arrow_down.png", "", "", engine::PictureSource::Frame);
    pageButton_->setPressZoom(0.1f);
    pageButton_->setAnchor(Vec2(0.5f, 0));
    pageButton_->setPosition(Vec2(safeWidth - 98, 0));
    // The tag remembers the page shown for turnPage: 0 for the first, 1 for the last.
    pageButton_->setTag(0);
    pageButton_->setName("page");
    // Two entries fit on one page, so the button appears from three cards on.
    pageButton_->setVisible(cards_.size() > 2);
    pageButton_->setClickCallback([this](Button&) { turnPage(); });
    contentNode->addChild(pageButton_);
}

// Switches between pages 0 and 1 according to the button's tag, and changes arrow and tag together
// so that the arrow points to where the next tap leads.
void GameScene::turnPage()
{
    RoundServices::playEffect("sounds/switch_card.mp3");
    if (pageButton_->getTag() == 1) {
        pageButton_->setNormalPicture("btn_arrow_down.png", engine::PictureSource::Frame);
        cardPages_->glideToPage(0, 0.3f);
        pageButton_->setTag(0);
    } else {
        pageButton_->setNormalPicture("btn_arrow_up.png", engine::PictureSource::Frame);
        cardPages_->glideToPage(1, 0.3f);
        pageButton_->setTag(1);
    }
}

void GameScene::onPageTurned()
{
    RoundServices::playEffect("sounds/switch_card.mp3");
    // Read from the page view and not from the old tag, so the arrow is right however the page was
    // turned. With two pages, page 1 gives 2 >= 2 and counts as last.
    const bool last = cardPages_->getCurrentPage() + 1 >= cardPages_->getPageCount();
    pageButton_->setNormalPicture(
        last ? "btn_arrow_up.png" : "btn_arrow_down.png", engine::PictureSource::Frame);
    pageButton_->setTag(last ? 1 : 0);
}

void GameScene::onEnter()
{
    Common::onEnter();
    // The scene can enter the stage again; the opponents, rules, driver and clock are made once,
    // so a running round is not started over.
    if (rules_) {
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    if (director.services().keyValueStore().getBool("isSoundOn", false)) {
        StaticVars::s_bgmVolume = 0.3f;
        Common::playBackgroundMusic(StaticVars::backgroundMusic);
    }
    const GameConfig& config = UserData::getInstance()->config;
    // The opponents come first because the setup below takes their number and their cards from
    // them.
    autoPlayers_ = AutoPlayerManager::create(this, config.playerCount, config.itemA, streams_);
    RoundRules::Setup setup;
    setup.theme = theme_;
    setup.cardCount = cardCount_;
    setup.opponentCount = autoPlayers_->opponentCount();
    setup.opponentCards = autoPlayers_->totalCards();
    setup.percent = config.percent;
    setup.rewards = StaticVars::profileConfig();
    // Calls, bingo rewards and cell rewards draw from separate streams, so a reward drawn more or
    // less does not shift the order of the calls.
    const RoundStreams::Draws calls = streams_.draws(RoundStreams::Kind::Calls);
    rules_ = std::make_unique<RoundRules>(setup, RoundRules::randomCallOrder(calls.random, calls.entropy),
        bookReward, streams_.draws(RoundStreams::Kind::BingoReward).random,
        streams_.draws(RoundStreams::Kind::CellReward).random);
    // The driver is given the rules and the opponents' rules, so both must exist by now. It also
    // gets the wall clock and the connection check as functions, which it can ask anew during the
    // round.
    driver_ = std::make_unique<RoundDriver>(
        *rules_, autoPlayers_->rules(), [](RoundSchedule::Time) { return RoundServices::wallSeconds(); },
        [] { return NativeHelper::isConnected(); });
    playerPanel_->setBingosLeftCount(rules_->bingosTotal(), false);
    playerPanel_->setPlayerCount(rules_->playerCount());
    // A card wins one bingo at most, so the rows built ahead are no more than the cards, whatever
    // share of bingos the hotel sets.
    playerPanel_->prepareRows(std::min(rules_->bingosTotal(), autoPlayers_->totalCards() + cardCount_));
    schedule([this](float dt) { advanceRound(dt); }, kClockKey);
    director.setKeepScreenOn(true);
}

void GameScene::onExit()
{
    // Takes back the screen setting of onEnter and the sheet load of initRound; the base class
    // leaves last.
    engine::Director::getInstance().setKeepScreenOn(false);
    cards_.clear();
    engine::SheetCache::shared().unloadSheet(kGameSheet);
    Common::onExit();
}

// The round's clock runs with the scene (it stops while the scene is off the stage).
void GameScene::advanceRound(float dt)
{
    roundSeconds_ += dt;
    // The running total is rounded, not the single frame, so the errors do not add up. At 60
    // frames a second a frame lasts 16.67 ms; rounded to 17 each time, the clock would gain 20 ms
    // every second.
    const RoundSchedule::Time now(std::llround(roundSeconds_ * 1000));
    // Frames that do not reach a new millisecond are left out, so the driver's time moves forward
    // only.
    if (now > driver_->now()) {
        play(driver_->advanceTo(now));
    }
}

void GameScene::play(const std::vector<RoundDriver::Event>& events)
{
    // Showing an event may take the scene off the stage, so a reference keeps it alive until the
    // list is done.
    RefPtr<GameScene> keep(this);
    for (const RoundDriver::Event& event : events) {
        switch (event.kind) {
        case RoundDriver::EventKind::Start:
            showReadyGo();
            break;
        case RoundDriver::EventKind::Call:
            showCall(event.value);
            break;
        case RoundDriver::EventKind::OpponentBingo:
            showOpponentBingo(event.bingosLeft);
            break;
        case RoundDriver::EventKind::Finish:
            showRoundOver();
            break;
        case RoundDriver::EventKind::CallRefused:
            showConnectionLost();
            break;
        // Nothing to show here: addBingo puts the player's own bingo on the panel itself, since it
        // must return the place to the card.
        case RoundDriver::EventKind::CallingStopped:
        case RoundDriver::EventKind::PlayerBingo:
            break;
        }
    }
}

void GameScene::showReadyGo()
{
    using namespace engine;
    const Vec2 centre(safeWidth / 2, winHeight / 2);
    // The waits keep the signs apart: "ready" runs from 0.3 s to 0.9 s and "go" from 1.3 s to 1.9
    // s, as the zoom and the two fades take 0.6 s.
    const std::pair<const char*, float> signs[] = { { "ready.png", 0.3f }, { "go.png", 1.3f } };
    int z = 999999;
    for (const auto& [frame, wait] : signs) {
        auto sign = Sprite::createFromFrameName(frame);
        sign->setPosition(centre);
        contentNode->addChild(sign, z--);
        // Made ready for the screen at its full size, which its zoom passes through.
        engine::Director::getInstance().prepareDrawing(*sign);
        sign->setVisible(false);
        sign->setOpacity(0);
        sign->setScale(0);
        sign->runAction(Sequence::create(Delay::create(wait), Show::create(),
            Spawn::create(
                ScaleTo::create(0.6f, 2), Sequence::create(FadeIn::create(0.3f), FadeOut::create(0.3f))),
            Hide::create()));
    }
    Common::playEffectSound("sounds/m_ready_go.mp3");
}

void GameScene::showCall(int number)
{
    balls_->show(number);
    Common::playEffectSound(formatted("sounds/m_%d.mp3", number));
    // The panel is marked even while it is hidden, so it is up to date when the player switches to
    // it.
    numberPanel_->markCalledNumber(number);
}

// The game is online only: without a connection the round stops before the call, and the alert's
// button starts the game over (the round's gains are not reported).
void GameScene::showConnectionLost()
{
    closeInput();
    showAlert(
        "Connection Error!", "Internet connection is constantly\nrequired to play this game.",
        [] { ScreenRegistry::restartStartUp(); }, false, false);
}

// The cards are built before onEnter makes the rules; a question that early is answered with "not
// called".
bool GameScene::isNumberCalled(int number) const
{
    return rules_ && rules_->isNumberCalled(number);
}

int GameScene::getBingoCount() const
{
    return rules_ ? rules_->getBingoCount() : 0;
}

void GameScene::showBingosLeft(int left, bool half)
{
    playerPanel_->setBingosLeftCount(left, half);
}

// A winning bingo ends the round after a pause, which the driver times.
int GameScene::addBingo(CardObject* /*card*/)
{
    if (!driver_) {
        return CardObject::kNoPlace;
    }
    const std::vector<RoundDriver::Event>& events = driver_->playerBingo();
    // No events means that the driver did not accept the bingo, so the card gets no place and the
    // panel stays as it is.
    if (events.empty()) {
        return CardObject::kNoPlace;
    }
    // The first event carries the number left after this bingo. The half mark is true at exactly
    // half of the total, rounded down: with 15 bingos, when 7 are left.
    showBingosLeft(events.front().bingosLeft, events.front().bingosLeft == rules_->bingosTotal() / 2);
    return playerPanel_->addPlayer(kPlayerRow);
}

void GameScene::autoBotCallBack()
{
    // The driver decides whether the bingo counts; what it returns is shown through play(), as
    // with events that come from the clock.
    if (driver_) {
        play(driver_->opponentBingo());
    }
}

void GameScene::showOpponentBingo(int left)
{
    showBingosLeft(left, left == rules_->bingosTotal() / 2);
    playerPanel_->addPlayer(rollModulo(3, RoundServices::random()));
    Common::playEffectSound(kCountdownSound);
}

// The booking methods pass a card's gains on to the rules. Before those exist nothing is booked,
// and the amount is 0.
int GameScene::bookDaub()
{
    return rules_ ? rules_->bookDaub() : 0;
}

int GameScene::bookCellItem(ItemType item)
{
    return rules_ ? rules_->bookCellItem(item) : 0;
}

void GameScene::bookCardChange()
{
    if (rules_) {
        rules_->bookCardChange();
    }
}

// Once the round is over the cards and the buttons that play, spend or leave take no touch.
void GameScene::closeInput()
{
    for (const RefPtr<CardObject>& card : cards_) {
        card->endPlay();
    }
    // The panel and page buttons are left out, so the player can still look around. The cast gives
    // the list a single pointer type, without which the loop would not compile.
    for (engine::Button* button :
        { lobbyButton_.get(), shopButton_.get(), static_cast<engine::Button*>(powerButton_.get()) }) {
        button->setTouchable(false);
    }
}

void GameScene::finishGame()
{
    // The banner comes only when the rules answer true to the request to finish.
    if (rules_ && rules_->finishGame()) {
        showRoundOver();
    }
}

void GameScene::showRoundOver()
{
    using namespace engine;
    Common::playEffectSound("sounds/m_round_over.mp3");
    closeInput();
    auto banner = Sprite::createFromFile("images/CommonImages/black_bg.png");
    banner->setPosition(Vec2(-374, winHeight / 2));
    banner->setName("roundOver");
    auto sign = Sprite::createFromFrameName("roundover.png");
    sign->setPosition(Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
    banner->addChild(sign);
    modalLayer(banner.get());
    contentNode->addChild(banner, 2000);
    // The banner comes in from the left, runs 45 past its resting place and slides back. The
    // result opens after 2.4 s (0.3 + 0.1 + 2), and the banner goes a second later, when the popup
    // is already up.
    banner->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(safeWidth / 2 - 45, winHeight / 2)),
        MoveTo::create(0.1f, Vec2(safeWidth / 2 - 90, winHeight / 2)), Delay::create(2),
        CallAction::create([this] { showResult(); }), Delay::create(1), RemoveSelf::create()));
}

void GameScene::showResult()
{
    std::vector<int> places;
    for (const RefPtr<CardObject>& card : cards_) {
        // Only cards with a bingo have a place to count; the others, the filler included, would
        // bring in a value that is no place.
        if (card->hasBingo()) {
            places.push_back(card->getPlace());
        }
    }
    const auto summary = RoundRules::summarize(places);
    // Without a summary there is nothing to tell about places, and the round goes straight to the
    // rewards.
    if (!summary) {
        showRewards();
        return;
    }
    ScreenRegistry::popups().summary(
        *this, summary->bestPlace, summary->bingoCards, [this] { showRewards(); });
}

// The last step of the round: report_ is sent from the popup's callback, not when the popup opens.
void GameScene::showRewards()
{
    // The popups are the round's children, so the round outlives their callbacks.
    ScreenRegistry::popups().rewards(*this, theme_, [this] { RoundResult::sendResult(*this, report_); });
}

void GameScene::goLobby()
{
    // rules_ is made just before driver_, so a driver means that the rules can be asked too. A
    // finished round is left through its result instead.
    if (!driver_ || rules_->isOver()) {
        return;
    }
    driver_->stop();
    closeInput();
    // The round has stopped its calls and opponents already; nothing more to stop on the reply.
    RoundResult::goLobby(*this, report_, nullptr);
}

void GameScene::showShop(int tab)
{
    using namespace engine;
    if (isRoundOver()) {
        return;
    }
    // The profile's status panel comes down over the round while the shop is open.
    RefPtr<StatusPanel> panel(StatusPanel::shared());
    if (panel) {
        panel->comeDownOver(*this);
    }
    // The callback holds its own reference to the panel, so the panel lasts until the shop calls
    // back. The power items are looked at again then, because the player may have bought some.
    ScreenRegistry::popups().shop(*this, kPopupZOrder, tab, [this, panel] {
        if (panel) {
            panel->goBackUp();
        }
        refreshPowerItem();
    });
}

void GameScene::menuActionAll()
{
    using namespace engine;
    showNumbers_ = !showNumbers_;
    panelButton_->setNormalPicture(showNumbers_ ? "btn_all_2.png" : "btn_all_1.png", PictureSource::Frame);
    // The cast gives both branches the type Node*, as the two panels are of different classes.
    Node* leaving = showNumbers_ ? static_cast<Node*>(playerPanel_.get()) : numberPanel_.get();
    Node* coming = showNumbers_ ? static_cast<Node*>(numberPanel_.get()) : playerPanel_.get();
    const float home = safeWidth - 93;
    // A quick second tap can come during a slide. Without the stop, the old sequence would still
    // run its Hide on the panel that is now coming in.
    leaving->stopAllActions();
    coming->stopAllActions();
    leaving->runAction(Sequence::create(
        MoveTo::create(0.3f, Vec2(home + kPanelShift, leaving->getPositionY())), Hide::create()));
    // Waits until the other panel is out, so the two never cross; the change takes 0.6 s in all.
    coming->runAction(Sequence::create(
        Delay::create(0.3f), Show::create(), MoveTo::create(0.3f, Vec2(home, coming->getPositionY()))));
}

// ---- Power items --------------------------------------------------------------------------------

int GameScene::getGaugePercent() const
{
    // The gauge is kept as an enciphered string, so it is read here and written with
    // convertToEncString.
    return convertToDecInteger(gaugeValue_);
}

std::array<int, 6> GameScene::ownedPowerItems() const
{
    PlayerData& player = UserData::getInstance()->playerData;
    std::array<int, 6> owned {};
    for (std::size_t k = 0; k < owned.size(); ++k) {
        // The counts stand in the order of kKinds, which lets drawOwned match them with the kinds
        // by index.
        owned[k] = *ownedCount(player, ItemKindDraw::kKinds[k]);
    }
    return owned;
}

// A kind the player owns; `None` when no owned kind has a positive weight (drawing again would
// never end), which the button offers as "NO ITEM".
ItemType GameScene::drawPowerItem()
{
    // The counter goes up with each offer: the first uses number 0, the second number 1. An offer
    // thus depends on its number and not on what else was drawn in the round.
    const RoundStreams::Draws offer
        = streams_.draws(RoundStreams::Kind::PowerOffer, std::uint64_t(powerOffers_++));
    return ItemKindDraw::drawOwned(UserData::getInstance()->config.itemP, ownedPowerItems(), offer.random);
}

void GameScene::fillPowerGauge()
{
    if (isRoundOver()) {
        return;
    }
    // Gets the cooling state as well as the percentage; an empty answer leaves gauge and button
    // untouched.
    const std::optional<int> next = PowerGauge::fill(getGaugePercent(), isCooling_);
    if (!next) {
        return;
    }
    // Switched off for a gauge that is still filling; the full case below switches both on again,
    // after the new item is known.
    setPowerButtonAnimation(false);
    powerButton_->setTouchable(false);
    if (PowerGauge::isFull(*next)) {
        // With no power items at all, None is offered without a draw, so no offer number is used
        // up.
        drawnItem_ = UserData::getInstance()->getPowerCount() == 0 ? ItemType::None : drawPowerItem();
        powerButton_->showOfferIcon(drawnItem_);
        setPowerButtonAnimation(true);
        // The button takes taps even for None, because a tap then leads to the shop if the player
        // owns nothing.
        powerButton_->setTouchable(true);
    }
    gaugeValue_ = convertToEncString(*next);
    powerButton_->showGauge(*next);
}

void GameScene::menuActionItem()
{
    if (!rules_ || rules_->isOver()) {
        return;
    }
    const ItemType kind = drawnItem_;
    UserData& profile = *UserData::getInstance();
    int* owned = ownedCount(profile.playerData, kind);
    // None also covers a player whose kinds were all ruled out of the draw. That player does own
    // items, so the shop stays closed and the tap has no effect.
    if (kind == ItemType::None || !owned) {
        if (profile.getPowerCount() == 0) {
            showShop(kPowerItemsTab);
        }
        return;
    }
    *owned -= 1;
    rules_->bookPowerItemUsed(kind);
    // Runs over a copy, so a change to cards_ while an item is being placed cannot upset the loop.
    // Empty cards and cards that already have a bingo get nothing.
    for (const RefPtr<CardObject>& card : std::vector<RefPtr<CardObject>>(cards_)) {
        if (!card->isEmpty() && !card->hasBingo()) {
            card->setItem(kind,
                streams_
                    .draws(RoundStreams::Kind::PowerPlacement,
                        RoundStreams::powerPlacement(powerUses_, card->slot()))
                    .entropy);
        }
    }
    // Raised after the loop: the cards of one use share its number and differ by slot, and the
    // next use gets fresh draws for every slot.
    ++powerUses_;
    Common::playEffectSound("sounds/poweritem_use.mp3");
    // A negative setting counts as no cooling time.
    const float cool = static_cast<float>(std::max(0, profile.config.itemCool));
    gaugeValue_ = convertToEncString(0);
    powerButton_->startCooling(cool);
    powerButton_->setTouchable(false);
    powerButton_->setCount(profile.getPowerCount());
    // fillPowerGauge passes this flag to PowerGauge::fill until itemCoolFinish clears it.
    isCooling_ = true;
    scheduleOnce([this](float) { itemCoolFinish(); }, cool, "itemCool");
    powerButton_->hideOfferIcon();
    // Cleared before the next call, which hands drawnItem_ to the button.
    drawnItem_ = ItemType::None;
    setPowerButtonAnimation(false);
}

void GameScene::itemCoolFinish()
{
    // Ends the cooling alone. The gauge went back to 0 at the use, so an offer comes only after it
    // has filled again.
    powerButton_->endCooling();
    isCooling_ = false;
}

void GameScene::refreshPowerItem()
{
    if (!isRoundRunning()) {
        return;
    }
    const int count = UserData::getInstance()->getPowerCount();
    powerButton_->setCount(count);
    // Covers a gauge that filled while the player owned nothing: after a purchase the item is
    // drawn at once, without filling the gauge again. An offer already made is kept.
    if (drawnItem_ == ItemType::None && PowerGauge::isFull(getGaugePercent()) && count >= 1) {
        // Off and on again around the draw, so that the display starts anew with the item just
        // drawn.
        setPowerButtonAnimation(false);
        drawnItem_ = drawPowerItem();
        powerButton_->showOfferIcon(drawnItem_);
        setPowerButtonAnimation(true);
    }
}

void GameScene::setPowerButtonAnimation(bool on)
{
    // Passes drawnItem_ as it is now, so it must be set before the display is switched on.
    powerButton_->setOfferDisplay(on, drawnItem_);
}
