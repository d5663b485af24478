/*
 * Builds the lobby screen in one pass and then keeps its changing parts current: the bonus corner,
 * the message badge and the promotion column. The builders run in a fixed order, since hotels need
 * the scroll view, collection buttons need their hotel and the badge needs the social button. A
 * repeating timer then reads the countdown from the shared UserData and swaps a plate for a
 * button, while taps hand over to ScreenRegistry or LobbyEvents. A bonus claim goes to the server,
 * and its reply refreshes the same profile the timer reads.
 */
#include "lobby/MainScene.h"

#include "app/PanelKit.h"
#include "app/ReplyCheck.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/StatusPanel.h"
#include "app/Toast.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/TextureCache.h"
#include "host/NativeHelper.h"
#include "host/NotificationSchedule.h"
#include "lobby/ChipPayout.h"
#include "lobby/FacebookConnectPopup.h"
#include "lobby/LobbyEvents.h"
#include "lobby/LobbyRules.h"
#include "lobby/MoreGamesColumn.h"
#include "lobby/TutorialOffer.h"
#include "profile/UserData.h"

#include <cstdio>

namespace {

using panelkit::kBoldFont;
using panelkit::kClickSound;
using panelkit::kItalicFont;
constexpr const char* kSwitches[] = { "isMusicOn", "isSoundOn", "isNotificationOn" };
constexpr int kShopTab = 1; // power items
constexpr int kShopZOrder = 2000;
// The countdown plate and the bonus button both use this inset and height, so they take turns on
// one spot, 108 points in from the right.
constexpr float kBonusCornerInset = 108;
constexpr float kBonusCornerY = 44;

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

// `format` must hold exactly one %d. The result is cut at 95 characters, which leaves room for the
// closing zero; "hotel_%d.png" with 3 gives "hotel_3.png".
std::string numbered(const char* format, int number)
{
    char text[96];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

} // namespace

engine::RefPtr<engine::Scene> MainScene::scene()
{
    return makeScene<MainScene>();
}

engine::RefPtr<MainScene> MainScene::create()
{
    engine::RefPtr<MainScene> screen(new MainScene());
    return screen->init() ? screen : nullptr;
}

bool MainScene::init()
{
    if (!Common::init()) {
        return false;
    }
    setName("lobby");
    // Made before any button exists, because the event methods and the social button call through
    // this pointer without a null check.
    events_ = std::make_unique<LobbyEvents>(*this);
    readSwitches();
    StaticVars::s_bgmVolume = 0.7f;
    takeStatusPanel();
    planNotifications();
    addBackdrop();
    addStreet();
    addBands();
    // Hotels are added to hotelScroll, so addStreet must have run. The index, 0 to 9, is also the
    // number passed on for unlocking, collections and card selection.
    for (int hotel = 0; hotel < LobbyRules::kHotelCount; ++hotel) {
        addHotel(hotel);
    }
    scrollToHotel();
    addButtons();
    showMoreGames(StaticVars::promotionDataList ? MoreGamesColumn::buttons(*StaticVars::promotionDataList)
                                                : std::vector<engine::RefPtr<engine::Button>> {});
    // Sets the corner's first state at once instead of leaving it empty until the first tick. A
    // bonusDate above 0 is the number of seconds still to wait; 0 or less means the bonus can be
    // claimed.
    if (UserData::getInstance()->playerData.bonusDate > 0) {
        showBonusPlate(LobbyRules::countdownText(UserData::getInstance()->playerData.bonusDate));
    } else {
        showBonusButton();
    }
    schedule([this](float dt) { updateBonusTime(dt); }, kBonusTimer, kBonusTimerInterval);
    // Comes last because what it opens lies over the lobby, and the tutorial offer is given a
    // lookup for "hotel0", which the loop above adds.
    firstRun();
    return true;
}

// The three switches exist after the first lobby, each with its stored or default value.
void MainScene::readSwitches()
{
    engine::KeyValueStore& store = services().keyValueStore();
    for (const char* key : kSwitches) {
        store.setBool(key, store.getBool(key, true));
    }
}

void MainScene::takeStatusPanel()
{
    engine::RefPtr<StatusPanel> status(StatusPanel::shared());
    if (!status) {
        return;
    }
    status->setLevelBarVisible(true);
    status->refreshPicture();
    // The panel is one shared node, so it has to leave its old parent before addChild below. The
    // local RefPtr keeps it alive for the moment it has no parent.
    status->removeFromParent(false);
    status->setPosition(0, 0);
    addChild(status, kStatusPanelZOrder);
}

void MainScene::planNotifications()
{
    NativeHelper::requestNotificationPermission([] {
        // The switch is read when the permission answer arrives, not when it is asked for. The
        // callback captures nothing, so it does not depend on this lobby still existing then.
        if (services().keyValueStore().getBool(NotificationSchedule::kSwitchKey, true)) {
            cancelAllNotifications();
            scheduleNotifications();
        }
    });
    scheduleNotifications();
}

void MainScene::addBackdrop()
{
    auto backdrop = engine::Sprite::createFromFile("images/BackgroundImages/background.jpg");
    if (!backdrop) {
        return;
    }
    const engine::Size size = backdrop->getContentSize();
    // The larger ratio makes the picture cover the whole window, cropping one direction if need
    // be: 960 x 640 on a 1136 x 640 window gives max(1.18, 1) = 1.18. The size test avoids
    // dividing by zero.
    if (size.width > 0 && size.height > 0) {
        backdrop->setScale(std::max(winWidth / size.width, winHeight / size.height));
    }
    backdrop->setPosition(safeWidth / 2, winHeight / 2);
    backdrop->setName("backdrop");
    contentNode->addChild(backdrop);
}

void MainScene::addStreet()
{
    hotelScroll = engine::ScrollView::create(
        engine::Size(winWidth, LobbyRules::kStreetHeight), engine::ScrollView::Direction::Horizontal);
    // x is negative when the window is wider than the safe width, so the street reaches past it on
    // both sides: widths of 1136 and 1036 give -50. A window 768 tall gives y = 64, which centres
    // the 640-point street.
    hotelScroll->setPosition((safeWidth - winWidth) / 2, (winHeight - LobbyRules::kStreetHeight) / 2);
    hotelScroll->setBounces(true);
    hotelScroll->setDraggable(true);
    hotelScroll->setContainerSize(engine::Size(LobbyRules::kStreetWidth, LobbyRules::kStreetHeight));
    hotelScroll->setName("street");
    contentNode->addChild(hotelScroll);
    // Left edges of the three street pictures, each a third of the street apart: 3534 / 3 = 1178.
    // A picture that fails to load leaves a gap and the others keep their places.
    const float x[] = { 0, 1178, 2356 };
    for (int i = 0; i < 3; ++i) {
        auto part
            = engine::Sprite::createFromFile(numbered("images/BackgroundImages/background2_%d.png", i + 1));
        if (part) {
            part->setAnchor(engine::Vec2(0, 0.5f));
            part->setPosition(x[i], LobbyRules::kStreetHeight / 2);
            hotelScroll->addContent(part);
        }
    }
}

void MainScene::addBands()
{
    // A window 960 tall gives w = 90 and then 20. The upper bands then have their top edges at 870
    // and 940, and the lower bands have their bottom edges at 90 and 20, outside the street's 160
    // to 800.
    for (float w : LobbyRules::bandHeights(winHeight)) {
        if (auto top = engine::Sprite::createFromFile("images/BackgroundImages/lobby_bg_t.png")) {
            top->setAnchor(engine::Vec2(0.5f, 1));
            top->setPosition(safeWidth / 2, winHeight - w);
            contentNode->addChild(top);
        }
        if (auto bottom = engine::Sprite::createFromFile("images/BackgroundImages/lobby_bg_b.png")) {
            bottom->setAnchor(engine::Vec2(0.5f, 0));
            bottom->setPosition(safeWidth / 2, w);
            contentNode->addChild(bottom);
        }
    }
}

void MainScene::addHotel(int hotel)
{
    // Picture files count from 1 and hotels from 0, so hotel 0 shows hotel_1.png and its lock is
    // hotel_1_lock.png.
    auto button = engine::Button::create(numbered("images/MainImages/hotel_%d.png", hotel + 1));
    if (!button) {
        return;
    }
    const LobbyRules::Point at = LobbyRules::hotelPosition(hotel);
    button->setPressZoom(0.05f);
    button->setPosition(at.x, at.y);
    button->setName("hotel" + std::to_string(hotel));
    button->setClickCallback([this, hotel](engine::Button& tapped) {
        playEffectSound(kClickSound);
        enterHotel(tapped, hotel);
    });
    hotelScroll->addContent(button);
    // A locked hotel keeps its button, switched off, with the lock picture at the same point.
    // Returning here also leaves it without a collection button.
    if (!LobbyRules::isHotelOpen(UserData::getInstance()->playerData.level, hotel)) {
        button->setEnabled(false);
        if (auto lock
            = engine::Sprite::createFromFile(numbered("images/MainImages/hotel_%d_lock.png", hotel + 1))) {
            lock->setPosition(at.x, at.y);
            lock->setName("lock" + std::to_string(hotel));
            hotelScroll->addContent(lock);
        }
        return;
    }
    button->setEnabled(true);
    addCollectionButton(hotel, *button);
}

// The collection button lies on the street side of its hotel: below the high hotels (even), above
// the low ones (odd).
void MainScene::addCollectionButton(int hotel, const engine::Button& hotelButton)
{
    auto button = engine::Button::create("images/MainImages/btn_collect.png");
    if (!button) {
        return;
    }
    const LobbyRules::Point at = LobbyRules::hotelPosition(hotel);
    // Distance from the hotel's centre to the button's centre: half the hotel's height plus 15
    // points. A hotel 200 tall gives 115.
    const float offset = hotelButton.getContentSize().height / 2 + 15;
    button->setPressZoom(-0.1f);
    button->setPosition(at.x, hotel % 2 == 0 ? at.y - offset : at.y + offset);
    button->setName("collect" + std::to_string(hotel));
    const engine::Size size = button->getContentSize();
    if (auto count = panelkit::label(numbered("%d/16", UserData::getInstance()->getCollectionCount(hotel)),
            kBoldFont, 27, engine::Rgba(59, 64, 31, 255))) {
        count->setPosition(size.width / 2 + 20, size.height / 2 + 5);
        count->setName("count");
        button->addChild(count);
    }
    button->setClickCallback([this, hotel](engine::Button& tapped) {
        playEffectSound(kClickSound);
        // Touch stays off until the popup runs the callback, so a second tap cannot open the
        // collection twice. The callback holds its own reference, so the button is still valid
        // when it runs.
        tapped.setTouchable(false);
        engine::RefPtr<engine::Button> again(&tapped);
        ScreenRegistry::popups().collection(
            *this, kPopupZOrder, hotel, false, [again] { again->setTouchable(true); });
    });
    hotelScroll->addContent(button);
}

void MainScene::scrollToHotel()
{
    // The target must be worked out before newTheme is cleared. Clearing it makes the jump to a
    // newly opened hotel happen once; later lobbies go back to the last one played.
    const int hotel = LobbyRules::scrollTarget(StaticVars::newTheme, StaticVars::currentTheme);
    if (StaticVars::newTheme > 0) {
        StaticVars::newTheme = 0;
    }
    hotelScroll->setContainerPosition(engine::Vec2(LobbyRules::streetOffset(safeWidth, hotel), 0));
}

// Returns null when the button cannot be created, so callers test the result before they attach a
// tap action.
engine::RefPtr<engine::Button> MainScene::lobbyButton(
    const std::string& picture, const std::string& name, float x, float y)
{
    auto button = engine::Button::create(picture);
    if (button) {
        button->setPressZoom(-0.1f);
        button->setPosition(x, y);
        button->setName(name);
        contentNode->addChild(button);
    }
    return button;
}

void MainScene::addButtons()
{
    if (auto share
        = lobbyButton("images/CommonImages/btn_share.png", "share", safeWidth - 107, winHeight - 37)) {
        share->setClickCallback([](engine::Button&) {
            playEffectSound(kClickSound);
            NativeHelper::showShareLink("Pellamor!");
        });
    }
    if (auto settings
        = lobbyButton("images/CommonImages/btn_setting.png", "settings", safeWidth - 37, winHeight - 37)) {
        settings->setClickCallback([this](engine::Button&) {
            playEffectSound(kClickSound);
            ScreenRegistry::popups().settings(*this, {});
        });
    }
    if (auto event = lobbyButton("images/MainImages/icon_event.png", "event", 51, winHeight - 137)) {
        event->setClickCallback([this](engine::Button&) {
            playEffectSound(kClickSound);
            ScreenRegistry::flows().lobbyEvent(*this);
        });
    }
    socialButton = lobbyButton("images/MainImages/icon_social.png", "social", 52, 55.5f);
    if (socialButton) {
        socialButton->setClickCallback([this](engine::Button& tapped) {
            playEffectSound(kClickSound);
            // The button ignores touches only while the call runs and takes them again as soon as
            // it returns, whether or not something is still open.
            tapped.setTouchable(false);
            menuActionSocial(tapped);
            tapped.setTouchable(true);
        });
        // The badge becomes a child of socialButton, so this first drawing waits until the button
        // is known to exist.
        showMessageBadge(UserData::getInstance()->playerData.msgCount, 1.0f);
    }
    if (auto shop = lobbyButton("images/MainImages/icon_shop.png", "shop", 157, 56)) {
        shop->setClickCallback([this](engine::Button&) {
            playEffectSound(kClickSound);
            ScreenRegistry::popups().shop(*this, kShopZOrder, kShopTab, {});
        });
    }
}

// Defined here because the header only declares LobbyEvents, and destroying the unique_ptr needs
// the complete type.
MainScene::~MainScene() = default;

void MainScene::getEventData()
{
    events_->getEventData();
}

void MainScene::showPromotion()
{
    events_->showPromotion();
}

void MainScene::showEvent()
{
    events_->showEvent();
}

void MainScene::menuActionSocial(engine::Button& button)
{
    events_->menuActionSocial(button, [this] { refreshMessageCount(); });
}

void MainScene::showMoreGames(std::vector<engine::RefPtr<engine::Button>> buttons)
{
    // The old column node goes with everything in it before the new list is stored, so two columns
    // never overlap and an empty list leaves none.
    if (moreGames_) {
        moreGames_->removeFromParent();
        moreGames_ = nullptr;
    }
    promotionButtons = std::move(buttons);
    if (promotionButtons.empty()) {
        return;
    }
    const int n = static_cast<int>(promotionButtons.size());
    moreGames_ = engine::Node::create();
    moreGames_->setName("moreGames");
    contentNode->addChild(moreGames_);
    auto frame = engine::NineSliceSprite::createFromFile(
        "images/CommonImages/btn_empty.png", engine::Rect(10, 10, 34, 34));
    if (frame) {
        // Each button takes a 105-point row, with 10 points to spare. Two buttons give a frame 220
        // tall centred at winHeight - 322, so it spans winHeight - 212 to winHeight - 432 around
        // buttons at winHeight - 272 and winHeight - 377.
        frame->setContentSize(engine::Size(95, n * 105 + 10));
        // The frame starts under the caption: its top edge would show between the caption's words.
        frame->setPosition(55, winHeight - 217 - static_cast<float>(n * 105 / 2));
        moreGames_->addChild(frame);
    }
    if (auto caption = panelkit::label("More Games", kItalicFont, 20, engine::Rgba(255, 255, 0, 255))) {
        caption->setOutline(engine::Rgba(79, 49, 32, 255), 3);
        caption->setPosition(55, winHeight - 195);
        moreGames_->addChild(caption);
    }
    for (int k = 0; k < n; ++k) {
        // The position comes from k, so a null entry leaves its row empty and the buttons below it
        // do not move up.
        if (const auto& button = promotionButtons[static_cast<std::size_t>(k)]) {
            button->setPosition(55, winHeight - 272 - static_cast<float>(k) * 105);
            moreGames_->addChild(button);
        }
    }
}

void MainScene::refreshMessageCount()
{
    showMessageBadge(UserData::getInstance()->playerData.msgCount, 0.8f);
}

// Creates the badge and its label when first needed and reuses them afterwards. `labelScale`
// counts only when the label is created; later calls change just its text and position.
void MainScene::showMessageBadge(int count, float labelScale)
{
    if (count <= 0) {
        if (messageBadge) {
            messageBadge->removeFromParent();
        }
        // Both references are dropped together because the label is a child of the badge. A label
        // kept here would be reused later while still attached to the removed badge.
        messageBadge = nullptr;
        messageCountLabel = nullptr;
        return;
    }
    // Counts of 1 to 9 use the first picture; from 10 on the second one is used.
    const std::string picture
        = count > 9 ? "images/MainImages/socialmsg_bg2.png" : "images/MainImages/socialmsg_bg1.png";
    if (messageBadge) {
        messageBadge->setPictureFile(picture);
    } else {
        engine::TextureCache::shared().load(picture);
        messageBadge = engine::Sprite::createFromFile(picture);
        if (!messageBadge) {
            return;
        }
        messageBadge->setName("badge");
        socialButton->addChild(messageBadge);
    }
    messageBadge->setPosition(74.5f, 86);
    if (messageCountLabel) {
        messageCountLabel->setText(std::to_string(count));
    } else {
        messageCountLabel
            = panelkit::label(std::to_string(count), kBoldFont, 27, engine::Rgba(255, 216, 0, 255));
        if (!messageCountLabel) {
            return;
        }
        messageCountLabel->setScale(labelScale);
        messageCountLabel->setName("count");
        messageBadge->addChild(messageCountLabel);
    }
    // Read again on each call, since the picture may just have changed and the label must sit in
    // the middle of the current one.
    const engine::Size size = messageBadge->getContentSize();
    messageCountLabel->setPosition(size.width / 2, size.height / 2);
}

void MainScene::showBonusPlate(const std::string& text)
{
    // If the picture cannot be loaded the field stays null, and updateBonusTime tries again on its
    // next tick.
    bonusTimerBackground = engine::Sprite::createFromFile("images/MainImages/timer_bg.png");
    if (!bonusTimerBackground) {
        return;
    }
    bonusTimerBackground->setPosition(safeWidth - kBonusCornerInset, kBonusCornerY);
    bonusTimerBackground->setName("bonusTimer");
    contentNode->addChild(bonusTimerBackground);
    bonusTimerLabel = panelkit::label(text, kBoldFont, 35, engine::Rgba(160, 160, 160, 255));
    if (bonusTimerLabel) {
        bonusTimerLabel->setPosition(bonusTimerBackground->getContentSize().width / 2, 27);
        bonusTimerLabel->setName("time");
        bonusTimerBackground->addChild(bonusTimerLabel);
    }
}

void MainScene::showBonusButton()
{
    bonusButton = lobbyButton(
        "images/MainImages/btn_bonus.png", "bonus", safeWidth - kBonusCornerInset, kBonusCornerY);
    if (bonusButton) {
        bonusButton->setClickCallback([this](engine::Button&) {
            playEffectSound(kClickSound);
            menuActionBonus();
        });
    }
}

// Keeps the corner in one of two states, plate while counting down and button when the bonus is
// ready. It only acts on a change, so it can run every 0.1 seconds. The clock is updated first
// because bonusDate is read right after it.
void MainScene::updateBonusTime(float)
{
    UserData& profile = *UserData::getInstance();
    profile.updateClock();
    if (profile.playerData.bonusDate > 0) {
        // Whole seconds only, so 3661.9 gives "1:01:01". Several ticks in a row give the same
        // text, and the comparison below skips setting it again.
        const std::string text = LobbyRules::countdownText(profile.playerData.bonusDate);
        if (bonusButton) {
            bonusButton->removeFromParent();
            bonusButton = nullptr;
        }
        if (!bonusTimerBackground) {
            showBonusPlate(text);
        } else if (bonusTimerLabel && bonusTimerLabel->getText() != text) {
            bonusTimerLabel->setText(text);
        }
        return;
    }
    // The label goes with its plate. Clearing both fields lets the next countdown build a new
    // pair.
    if (bonusTimerBackground) {
        bonusTimerBackground->removeFromParent();
        bonusTimerBackground = nullptr;
        bonusTimerLabel = nullptr;
    }
    if (!bonusButton) {
        showBonusButton();
    }
}

void MainScene::menuActionBonus()
{
    ScreenRegistry::popups().dailyBonus(*this, [this] { claimBonus(); }, {});
}

// Nothing changes locally here: the profile, the chips and the corner wait for the server's reply.
void MainScene::claimBonus()
{
    const std::string fields = ServerRequest::fields("%d", UserData::getInstance()->playerData.userId);
    sendRequest(ServerRequest::create(ServerEndpoint::ResetBonusTime, fields),
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_ResetBonusTime(client, response);
        });
}

void MainScene::onHttpRequestCompleted_ResetBonusTime(engine::HttpClient*, engine::HttpResponse* response)
{
    // A failed claim only logs: the popup is gone, the button stays and the player may claim again.
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    // A reply that passes the check but carries no positive user id counts as failed too, so it
    // never overwrites the profile.
    if (!result || result.packet->playerData.userId <= 0) {
        stopIndicator();
        return;
    }
    UserData& profile = *UserData::getInstance();
    // Must be read before the refresh replaces the profile's chips. It is the starting number of
    // the count-up and the test for whether anything was won.
    const long oldChips = profile.playerData.chips;
    profile.refreshWithResponsePacket(*result.packet);
    const float bonusDate = profile.playerData.bonusDate;
    // The reminder is set only with notifications switched on and a new countdown running. The
    // cast drops the fraction, so 3600.7 seconds becomes 3600.
    if (services().keyValueStore().getBool(NotificationSchedule::kSwitchKey, true) && bonusDate > 0) {
        NativeHelper::scheduleNotification(NotificationSchedule::kDailyBonusId,
            static_cast<std::int64_t>(bonusDate), NotificationSchedule::kDailyBonusTitle,
            NotificationSchedule::kDailyBonusBody);
    }
    StatusPanel* status = StatusPanel::shared();
    if (status) {
        // The panel shows the new balance now, so the payout's count-up is not overtaken next frame.
        status->refreshNumber();
    }
    if (profile.playerData.chips > oldChips && status) {
        ChipPayout::play(*status->contentNode, status->chipsLabel.get(), oldChips, profile.playerData.chips,
            safeWidth, winHeight);
    }
    stopIndicator();
}

void MainScene::firstRun()
{
    const bool didTutorial = services().keyValueStore().getBool("didTutorial", false);
    if (didTutorial) {
        // A ready bonus comes first. Otherwise the event flow opens for remainders 0 to 29, which
        // is 30 of the 100 possible values.
        if (UserData::getInstance()->playerData.bonusDate <= 0) {
            menuActionBonus();
        } else if (services().random().next() % 100 <= 29) {
            ScreenRegistry::flows().lobbyEvent(*this);
        }
        return;
    }
    // Only state 0 leads to the offer; any other value means the lobby opens without it.
    if (StaticVars::tutorialState != 0) {
        return;
    }
    // Passed as a function, so the hotel's centre is worked out when it is called, with the street
    // wherever it is scrolled by then. Without the hotel it returns a default point.
    const auto firstHotel = [this] {
        engine::Node* hotel = hotelScroll ? hotelScroll->findDescendant("hotel0") : nullptr;
        return hotel ? hotel->localToWorld(engine::Vec2(hotel->getContentSize().width / 2, hotel->getContentSize().height / 2))
                     : engine::Vec2();
    };
    if (auto offer = TutorialOffer::create(safeWidth, firstHotel)) {
        offer->setPosition(safeWidth / 2, winHeight / 2);
        contentNode->addChild(offer, kTutorialOfferZOrder);
    }
}

void MainScene::enterHotel(engine::Button& hotel, int theme)
{
    // A second tap during the scene change would start another one, so the button is switched off
    // first.
    hotel.setTouchable(false);
    unschedule(kBonusTimer);
    SceneSwitch::go(SceneChange::LobbyToCardSelect, ScreenRegistry::scenes().cardSelect(theme));
}

void MainScene::onEnter()
{
    Common::onEnter();
    playBackgroundMusic("sounds/bgm_main.mp3");
    tellFacebookConnected();
}

// The connect popup restarts the game logged in with Facebook; the lobby that follows says so once,
// with the name the account now shows.
void MainScene::tellFacebookConnected()
{
    engine::KeyValueStore& store = services().keyValueStore();
    if (!store.getBool(FacebookConnectPopup::kJustConnectedKey, false)) {
        return;
    }
    // Cleared and written out before the account is checked, so the flag is used up even when no
    // message can be shown.
    store.setBool(FacebookConnectPopup::kJustConnectedKey, false);
    store.flush();
    const PlayerData& player = UserData::getInstance()->playerData;
    if (player.facebookId.empty() || !contentNode) {
        return;
    }
    Toast::show(*contentNode,
        player.facebookName.empty() ? "Connected to Facebook" : "Connected to Facebook as " + player.facebookName);
}

void MainScene::onExit()
{
    // Leaving by another way than a hotel does not pass through enterHotel, so the timer is
    // stopped here as well.
    unschedule(kBonusTimer);
    Common::onExit();
}
