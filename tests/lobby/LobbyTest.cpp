// The lobby: which hotels open at a level, where the street scrolls to, the message badge, the first
// arrival (bonus popup, event check, tutorial offer) and the way into card selection.

#include "LobbySupport.h"

#include "app/SceneSwitch.h"
#include "app/Toast.h"
#include "engine/render/Sprite.h"
#include "engine/testing/FrameCountingRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "lobby/FacebookConnectPopup.h"
#include "lobby/LobbyRules.h"

namespace {

using lobbytest::LobbyTest;

// The lobby's buttons are compared with the table for each hotel. An open hotel has an enabled
// button and a collection button but no lock; a closed one has a disabled button and a lock but no
// collection button.
TEST_F(LobbyTest, HotelsOpenFromTheirUnlockLevelWithACollectionButton)
{
    // The rows sit on both sides of a threshold: level 2 gives one hotel and level 3 two, 8 gives
    // two and 9 three, 69 gives nine and 70 ten. Level 200 shows that the number stops at ten.
    const struct {
        int level;
        int openHotels; // hotels 0 .. openHotels - 1 open, the rest locked
    } cases[] = {
        { 1, 1 },
        { 2, 1 },
        { 3, 2 },
        { 8, 2 },
        { 9, 3 },
        { 44, 8 },
        { 69, 9 },
        { 70, 10 },
        { 200, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A new run must come before the level is set, because fresh() replaces the profile and
        // puts its level back to 4.
        fresh({ 1136, 640 });
        UserData::getInstance()->playerData.level = c.level;
        // Hotel 0 has two of its three entries true, which gives "2/16". Hotel 1 has an empty list
        // and the later hotels have no list at all, and all of these must read "0/16".
        UserData::getInstance()->collectionList = { { true, true, false }, {} };
        MainScene* lobby = runLobby();
        ASSERT_NE(lobby, nullptr);
        engine::Node* street = lobby->hotelScroll->getContainer();
        for (int hotel = 0; hotel < LobbyRules::kHotelCount; ++hotel) {
            const std::string i = std::to_string(hotel);
            auto* button = dynamic_cast<engine::Button*>(street->childNamed("hotel" + i));
            ASSERT_NE(button, nullptr) << hotel;
            const bool open = hotel < c.openHotels;
            EXPECT_EQ(button->isEnabled(), open) << hotel;
            EXPECT_EQ(street->childNamed("lock" + i) != nullptr, !open) << hotel;
            engine::Node* collect = street->childNamed("collect" + i);
            // This has to stop the test on a mismatch, since collect is dereferenced below
            // whenever the hotel is expected to be open.
            ASSERT_EQ(collect != nullptr, open) << hotel;
            if (open) {
                auto* count = dynamic_cast<engine::Label*>(collect->childNamed("count"));
                ASSERT_NE(count, nullptr);
                EXPECT_EQ(count->getText(), hotel == 0 ? "2/16" : "0/16");
                // On the street side: below the high (even) hotels, above the low (odd) ones.
                EXPECT_EQ(collect->getPositionY() < button->getPositionY(), hotel % 2 == 0) << hotel;
            }
        }
    }
}

// Two lobbies run without fresh() between them, so the second sees what the first left in
// StaticVars.
TEST_F(LobbyTest, TheStreetCentresTheHotelJustOpenedOnceThenTheLastPlayed)
{
    // 1136 points wide: hotel 3 at x 1449 is centred at 568 - 1449.
    StaticVars::currentTheme = 1;
    // With both themes set the newly opened hotel wins, so the first offset is 568 - 1449 = -881.
    // That lobby puts newTheme back to 0, and the second falls back to currentTheme 1 at 568 - 807
    // = -239.
    StaticVars::newTheme = 3;
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FLOAT_EQ(lobby->hotelScroll->getContainerPosition().x, 568 - 1449);
    EXPECT_EQ(StaticVars::newTheme, 0) << "consumed by the first lobby";
    lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FLOAT_EQ(lobby->hotelScroll->getContainerPosition().x, 568 - 807);
}

TEST_F(LobbyTest, TheScrollStopsAtBothEndsOfTheStreet)
{
    // The offset is half the lobby's width minus the hotel's x, kept between the lobby's width
    // minus 3534 and 0. Hotel 8 gives 568 - 2898 = -2330, still above the limit of 1136 - 3534 =
    // -2398, so it is centred and not clamped. The 1024 by 768 frame also centres at 568, because
    // the lobby is laid out 1136 points wide there.
    const struct {
        engine::Size frame;
        int hotel;
        float x;
    } cases[] = {
        { { 1136, 640 }, 0, 0 }, // 568 - 488 is positive: the left end
        { { 1136, 640 }, 9, 1136 - 3534 }, // the right end
        { { 1136, 640 }, 8, 568 - 2898 }, // just inside the right end
        { { 2400, 1080 }, 9, 2400.0f / 1080 * 640 - 3534 },
        { { 1024, 768 }, 5, 568 - 2036 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hotel);
        // The hotel is chosen after this call, which sets currentTheme to 0.
        fresh(c.frame);
        StaticVars::currentTheme = c.hotel;
        MainScene* lobby = runLobby();
        ASSERT_NE(lobby, nullptr);
        // A tolerance is needed because 2400 / 1080 * 640 has no exact float value.
        EXPECT_NEAR(lobby->hotelScroll->getContainerPosition().x, c.x, 0.01f);
        EXPECT_FLOAT_EQ(lobby->hotelScroll->getContainerSize().width, 3534);
    }
    // With a width of 4000 the right-end limit would be 4000 - 3534 = 466, a positive offset that
    // would leave a gap on the left. The limit of 0 must win over it.
    EXPECT_FLOAT_EQ(LobbyRules::streetOffset(4000, 9), 0) << "a screen wider than the street keeps it left";
}

// The count goes 9, 10, 0, 3, so the badge is widened, removed and built again on one lobby. The
// badge and label are read from the lobby after each refresh, as a refresh may replace or clear
// them.
TEST_F(LobbyTest, TheMessageBadgeFollowsTheCount)
{
    UserData& profile = *UserData::getInstance();
    profile.playerData.msgCount = 9;
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->messageBadge, nullptr);
    // The one-digit width is kept as the measure for the later checks, so the test doesn't depend
    // on the size of the badge picture.
    const float small = lobby->messageBadge->getContentSize().width;
    EXPECT_EQ(lobby->messageCountLabel->getText(), "9");
    EXPECT_EQ(lobby->messageBadge->getParent(), lobby->socialButton.get());

    profile.playerData.msgCount = 10;
    lobby->refreshMessageCount();
    ASSERT_NE(lobby->messageBadge, nullptr);
    EXPECT_GT(lobby->messageBadge->getContentSize().width, small) << "the wide badge for two digits";
    EXPECT_EQ(lobby->messageCountLabel->getText(), "10");

    profile.playerData.msgCount = 0;
    lobby->refreshMessageCount();
    // At zero both members must be null as well as the node gone from the button; a pointer left
    // behind would mislead the next refresh.
    EXPECT_EQ(lobby->messageBadge, nullptr);
    EXPECT_EQ(lobby->messageCountLabel, nullptr);
    EXPECT_EQ(lobby->socialButton->childNamed("badge"), nullptr);

    profile.playerData.msgCount = 3;
    // This refresh starts from null members, so it shows that a badge can be built again after a
    // count of zero, and in the narrow form.
    lobby->refreshMessageCount();
    ASSERT_NE(lobby->messageBadge, nullptr);
    ASSERT_NE(lobby->messageCountLabel, nullptr);
    EXPECT_EQ(lobby->messageCountLabel->getText(), "3");
    EXPECT_FLOAT_EQ(lobby->messageCountLabel->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(lobby->messageBadge->getContentSize().width, small);
}

// After a Facebook login from the connect popup the lobby says once whose account it now is.
TEST_F(LobbyTest, TheLobbyAfterAFacebookConnectTellsItOnce)
{
    UserData& profile = *UserData::getInstance();
    profile.playerData.facebookId = "9001";
    profile.playerData.facebookName = "Ada Player";
    // The flag has to be in the store before the lobby runs, because the lobby reads it on
    // arrival.
    harness->store().setBool(FacebookConnectPopup::kJustConnectedKey, true);
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    auto* told = dynamic_cast<engine::Label*>(lobby->contentNode->childAtPath("toast/text"));
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->getText(), "Connected to Facebook as Ada Player");
    // The default passed here is true, so only a stored false satisfies the check; a missing key
    // would fail it.
    EXPECT_FALSE(harness->store().getBool(FacebookConnectPopup::kJustConnectedKey, true));
    harness->driver.advance(Toast::kShownSeconds + 1);
    EXPECT_EQ(lobby->contentNode->childNamed("toast"), nullptr);
    // Leaving and entering again repeats the arrival on the same lobby. The flag is already used
    // up, so no second toast may appear.
    lobby->onExit();
    lobby->onEnter();
    EXPECT_EQ(lobby->contentNode->childNamed("toast"), nullptr);
}

TEST_F(LobbyTest, ArrivingOpensTheReadyBonusOrNowAndThenChecksTheEvent)
{
    // Zero means that no waiting time is left. The popup then takes the place of the event check,
    // which is why the event count stays at 0.
    UserData::getInstance()->playerData.bonusDate = 0;
    runLobby();
    EXPECT_NE(harness->driver.find("dailyBonus"), nullptr) << "a ready bonus opens its popup at once";
    EXPECT_EQ(events, 0);

    // Counting down: the event is checked when the roll (mod 100) is 29 or less.
    for (std::uint32_t roll : { 29u, 30u, 100u, 199u, 229u }) {
        SCOPED_TRACE(roll);
        fresh({ 1136, 640 });
        harness->store().setBool("isNotificationOn", false); // the dated notifications roll too
        // The value goes into the random source of the harness that fresh() has just built, and
        // before the lobby runs, so that the arrival's event check draws it.
        harness->random->push({ roll });
        runLobby();
        EXPECT_EQ(harness->driver.find("dailyBonus"), nullptr);
        // 100 and 229 leave 0 and 29, so the event is checked once; 30 and 199 leave 30 and 99, so
        // it is not.
        EXPECT_EQ(events, roll % 100 <= 29 ? 1 : 0);
    }
}

TEST_F(LobbyTest, TheSwitchesAreWrittenWithTheirDefaultsAndTheNotificationsPlanned)
{
    // Only this switch has a value before the lobby runs. It must keep its false, while the
    // switches that are missing get true.
    harness->store().setBool("isSoundOn", false);
    runLobby();
    EXPECT_TRUE(harness->store().contains("isMusicOn"));
    // The checks on the switches pass the opposite of the expected value as the default, so a key
    // that was never written can't pass by accident.
    EXPECT_TRUE(harness->store().getBool("isMusicOn", false));
    EXPECT_FALSE(harness->store().getBool("isSoundOn", true));
    EXPECT_TRUE(harness->store().getBool("isNotificationOn", false));
    // A host without the permission dialog answers at once: plan anew, then once more.
    EXPECT_EQ(host.callsOf("requestNotificationPermission").size(), 1u);
    EXPECT_EQ(host.callsOf("unscheduleAllNotifications").size(), 1u);
    int bonusNotifications = 0;
    for (const auto& call : host.callsOf("scheduleNotification")) {
        // Only calls whose first argument is 100 are counted, so other planned notifications don't
        // change the result. Each planning pass adds one, hence 2 for the two passes.
        bonusNotifications += std::get<std::int32_t>(call.arguments[0]) == 100 ? 1 : 0;
    }
    EXPECT_EQ(bonusNotifications, 2);

    // The new run also clears the host's recorded calls, so the empty lists below speak of the
    // second lobby alone.
    fresh({ 1136, 640 });
    harness->store().setBool("isNotificationOn", false);
    runLobby();
    EXPECT_TRUE(host.callsOf("unscheduleAllNotifications").empty());
    EXPECT_TRUE(host.callsOf("scheduleNotification").empty());
}

TEST_F(LobbyTest, TheMoreGamesColumnStacksItsButtonsUnderItsCaption)
{
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(harness->driver.find("moreGames"), nullptr) << "no promotions, no column";
    std::vector<engine::RefPtr<engine::Button>> buttons { engine::Button::create(
                                                              "images/MainImages/icon_shop.png"),
        engine::Button::create("images/MainImages/icon_event.png") };
    // The test keeps its own references to the buttons, so it can read the positions that the
    // lobby gives them. The first sits 272 below the top and the second 377, a step of 105.
    lobby->showMoreGames(buttons);
    engine::Node* column = harness->driver.find("moreGames");
    ASSERT_NE(column, nullptr);
    const float top = lobby->winHeight;
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), top - 272);
    EXPECT_FLOAT_EQ(buttons[1]->getPositionY(), top - 377);
    EXPECT_FLOAT_EQ(buttons[1]->getPositionX(), 55);
    EXPECT_EQ(lobby->promotionButtons.size(), 2u);
    // An empty list must take down the column already shown and also empty the lobby's own list of
    // buttons.
    lobby->showMoreGames({});
    EXPECT_EQ(harness->driver.find("moreGames"), nullptr);
    EXPECT_TRUE(lobby->promotionButtons.empty());
}

TEST_F(LobbyTest, AHotelLeadsToItsCardSelectionAndStopsTheBonusTimer)
{
    // Level 10 opens hotels 0 to 2, which makes hotel 3 the first locked one.
    UserData::getInstance()->playerData.level = 10;
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    // The extra reference keeps the lobby alive when the switch to card selection takes it off the
    // stage, so that it can still be asked about its timer.
    engine::RefPtr<MainScene> keep(lobby);
    EXPECT_TRUE(lobby->isScheduled(MainScene::kBonusTimer));
    // The locked button must exist, or the tap below would open nothing for the wrong reason.
    ASSERT_NE(harness->driver.find("hotel3"), nullptr);
    harness->driver.tap("hotel3");
    EXPECT_TRUE(cardSelects.empty()) << "locked at level 10";
    // Hotel 2 is scrolled into view first, so that the tap lands on it.
    lobby->hotelScroll->setContainerPosition(engine::Vec2(LobbyRules::streetOffset(1136, 2), 0));
    ASSERT_TRUE(harness->driver.tap("hotel2"));
    EXPECT_FALSE(lobby->isScheduled(MainScene::kBonusTimer));
    EXPECT_EQ(cardSelects, std::vector<int> { 2 });
    // The new scene is on the stage only after the fade, so the clock runs a little past it.
    harness->driver.advance(SceneSwitch::kFadeSeconds + 0.2);
    ASSERT_NE(harness->driver.scene(), nullptr);
    EXPECT_EQ(harness->driver.scene()->getName(), "cardSelect");
}

TEST_F(LobbyTest, TheButtonsOpenTheirScreens)
{
    std::vector<std::string> opened;
    // This holds the close callback of the popup opened last. The social entry fills it first and
    // the collection entry overwrites it later, so the same call closes a different popup each
    // time.
    ScreenRegistry::Callback socialClosed;
    ScreenRegistry::popups().settings = [&](engine::Node&, ScreenRegistry::Callback) {
        opened.push_back("settings");
        return nullptr;
    };
    // The z-order and tab are recorded too, so the test also fixes what the lobby passes along:
    // 2000 and 1.
    ScreenRegistry::popups().shop = [&](engine::Node&, int zOrder, int tab, ScreenRegistry::Callback) {
        opened.push_back("shop " + std::to_string(zOrder) + " " + std::to_string(tab));
        return nullptr;
    };
    ScreenRegistry::popups().social = [&](engine::Node&, ScreenRegistry::Callback onClose) {
        opened.push_back("social");
        socialClosed = std::move(onClose);
        return nullptr;
    };
    ScreenRegistry::popups().collection
        = [&](engine::Node&, int zOrder, int theme, bool award, ScreenRegistry::Callback onClose) {
              opened.push_back("collection " + std::to_string(zOrder) + " " + std::to_string(theme)
                  + (award ? " award" : ""));
              socialClosed = std::move(onClose);
              return nullptr;
          };
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    const int eventsOnArrival = events; // the arrival's own roll may have checked it
    for (const char* button : { "settings", "shop", "event", "share" }) {
        EXPECT_TRUE(harness->driver.tap(button)) << button;
    }
    EXPECT_EQ(events, eventsOnArrival + 1);
    const auto shared = host.callsOf("showShareLink");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shared[0].arguments[0]), "Pellamor!");

    // For a connected Facebook player the social button opens the social popup, whose close redraws
    // the badge.
    UserData::getInstance()->playerData.facebookId = "1001";
    host.offerString("getAccessToken", "TOKEN-A");
    // The count is 0 when the popup opens and 4 before it closes, so a label reading "4" can only
    // come from a redraw after the tap.
    UserData::getInstance()->playerData.msgCount = 0;
    ASSERT_TRUE(harness->driver.tap("social"));
    UserData::getInstance()->playerData.msgCount = 4;
    ASSERT_TRUE(socialClosed);
    socialClosed();
    ASSERT_NE(lobby->messageCountLabel, nullptr);
    EXPECT_EQ(lobby->messageCountLabel->getText(), "4");

    // A collection button stays off while its popup is open.
    ASSERT_TRUE(harness->driver.tap("collect0"));
    auto* collect = dynamic_cast<engine::Button*>(harness->driver.find("collect0"));
    ASSERT_NE(collect, nullptr);
    EXPECT_FALSE(collect->isTouchable());
    socialClosed();
    EXPECT_TRUE(collect->isTouchable());
    // The event and share buttons open no popup from the registry, so they are missing here; the
    // flow counter and the host's calls cover them.
    EXPECT_EQ(
        opened, (std::vector<std::string> { "settings", "shop 2000 1", "social", "collection 1000 0" }));
    const auto effects = screentest::effectsPlayed(*harness->audio);
    // One click for each tap: settings, shop, event, share, social and collect0.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sounds/click.mp3"), 6);
}

TEST_F(LobbyTest, TheRegistrysLobbyIsTheLobby)
{
    // The reset drops the entries the fixture installed, so the scene comes from the registry's
    // own default.
    ScreenRegistry::reset();
    engine::RefPtr<engine::Scene> scene = ScreenRegistry::scenes().lobby();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(scene->getChildren().front().get()), nullptr);
}

TEST_F(LobbyTest, SkippingTheTutorialIsStoredAtOnceAndTheOfferDoesNotReturn)
{
    // The fixture marks the tutorial as done, so this has to be undone for an offer to appear. The
    // bonus is made ready as well, to show which of the two wins.
    harness->store().setBool("didTutorial", false);
    UserData::getInstance()->playerData.bonusDate = 0;
    runLobby();
    ASSERT_NE(harness->driver.find("tutorialOffer"), nullptr);
    EXPECT_EQ(harness->driver.find("dailyBonus"), nullptr) << "the offer comes instead of the bonus";
    ASSERT_TRUE(harness->driver.tap("tutorialOffer/box/Skip"));
    EXPECT_EQ(harness->driver.find("tutorialOffer"), nullptr);
    // A second store opened on the same file sees only what has reached the disk, unlike the
    // harness's store, which may hold the value in memory.
    engine::KeyValueStore stored(harness->directory + "/keyvalues.json");
    EXPECT_TRUE(stored.getBool("didTutorial", false)) << "flushed to the file";
    EXPECT_EQ(StaticVars::tutorialState, 0);

    runLobby();
    EXPECT_EQ(harness->driver.find("tutorialOffer"), nullptr);
}

TEST_F(LobbyTest, ContinuingTheTutorialPointsAtTheFirstHotel)
{
    harness->store().setBool("didTutorial", false);
    runLobby();
    ASSERT_TRUE(harness->driver.tap("tutorialOffer/box/Continue"));
    EXPECT_EQ(StaticVars::tutorialState, 1);
    EXPECT_EQ(harness->driver.find("tutorialOffer/box"), nullptr);
    EXPECT_NE(harness->driver.find("tutorialOffer/arrow"), nullptr);
    int shops = 0;
    ScreenRegistry::popups().shop = [&shops](engine::Node&, int, int, ScreenRegistry::Callback) {
        ++shops;
        return nullptr;
    };
    // The result of the tap is left unchecked on purpose; what counts is that the shop entry isn't
    // called.
    harness->driver.tap("shop");
    EXPECT_EQ(shops, 0) << "the layer still swallows every touch";
    ASSERT_TRUE(harness->driver.tap("tutorialOffer/hotel"));
    EXPECT_EQ(cardSelects, std::vector<int> { 0 });
    // Continuing doesn't mark the tutorial as done. The next lobby therefore stays quiet because
    // of tutorialState, not because of the stored flag.
    EXPECT_FALSE(harness->store().getBool("didTutorial", false));

    // While the tutorial runs a lobby offers nothing.
    runLobby();
    EXPECT_EQ(harness->driver.find("tutorialOffer"), nullptr);
}

TEST_F(LobbyTest, ALobbyLeftAloneAsksForNoFramesAndDrawsOnlyWhatChanges)
{
    // The window sleeps while the lobby is still: nothing on it may ask for frames (an endless action
    // or a per-frame timer would keep a core busy), and a frame is drawn only when something changed.
    runLobby();
    engine::Director& director = harness->driver.director();
    // The counter replaces the renderer once the lobby is on the stage, so the frames drawn while
    // it was built are not counted.
    auto counter = std::make_shared<engine::FrameCountingRenderer>();
    director.setRenderer(counter);
    director.setSkipsStillFrames(true);
    // Three seconds let the movements of the arrival run out before stillness is judged.
    harness->driver.advance(3);
    ASSERT_NE(director.stillFor(), std::optional<double>(0.0)) << "something on the lobby keeps moving";

    const int before = counter->frames;
    harness->driver.advance(10);
    // Ten seconds hold ten changes of the countdown, and one more frame is allowed for where the
    // interval starts.
    EXPECT_LE(counter->frames - before, 11) << "at most the bonus countdown, once a second";

    // The profile changes (a reply took over new coins): the panel shows it in one frame.
    UserData::getInstance()->playerData.coins += 100;
    UserData::getInstance()->refreshNumber();
    // The count is taken after the change but before a frame runs. Of the five frames that follow,
    // one must draw the new number and the other four must be skipped.
    const int settled = counter->frames;
    harness->driver.advanceFrames(5);
    EXPECT_EQ(counter->frames - settled, 1);
}

} // namespace
