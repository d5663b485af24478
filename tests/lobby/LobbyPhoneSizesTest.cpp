// The lobby, the Daily Bonus popup and the tutorial offer, built and drawn off-screen at the phone
// sizes: nothing missing, the street across the whole window, the corners and panels on screen.

#include "LobbySupport.h"

#include "../app/ScreenSweep.h"

#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"
#include "lobby/LobbyRules.h"

namespace {

using lobbytest::LobbyTest;

// Builds the lobby anew for each phone size in three states. The state is chosen through the
// profile and a stored flag before runLobby, so the lobby opens the popup by its own rules.
TEST_F(LobbyTest, TheLobbyAndItsPopupsBuildAndDrawAtPhoneSizes)
{
    enum class Shown { Lobby, DailyBonus, TutorialOffer };
    for (const screentest::PhoneSize& size : screentest::kSweepSizes) {
        for (Shown shown : { Shown::Lobby, Shown::DailyBonus, Shown::TutorialOffer }) {
            SCOPED_TRACE(std::to_string(int(size.frame.width)) + "x" + std::to_string(int(size.frame.height)));
            SCOPED_TRACE(static_cast<int>(shown));
            // The new screen comes first; the safe area and the profile are set on it afterwards,
            // but before runLobby lays out the lobby.
            fresh(size.frame);
            harness->driver.director().setSafeArea(size.safe);
            UserData::getInstance()->playerData.level = 30;
            UserData::getInstance()->playerData.msgCount = 12;
            // A date of 0 makes the bonus due and 5000 keeps its popup away. Only TutorialOffer
            // clears didTutorial, so a round opens one popup at most.
            UserData::getInstance()->playerData.bonusDate = shown == Shown::DailyBonus ? 0 : 5000;
            harness->store().setBool("didTutorial", shown != Shown::TutorialOffer);
            MainScene* lobby = runLobby();
            ASSERT_NE(lobby, nullptr);
            harness->driver.advance(1);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness->directory + "/lobby.png"));
            EXPECT_FALSE(harness->logContains("Missing asset"));
            const engine::Size window = harness->driver.director().getWindowSize();
            // The street is as wide as the window at each size, while its height is fixed.
            EXPECT_FLOAT_EQ(lobby->hotelScroll->getContentSize().width, window.width);
            EXPECT_FLOAT_EQ(lobby->hotelScroll->getContentSize().height, LobbyRules::kStreetHeight);
            // The corner holds either the countdown or the bonus button, depending on whether the
            // bonus is due, so whichever exists is checked.
            screentest::expectOnScreen(harness->driver.find("bonusTimer") ? harness->driver.find("bonusTimer")
                                                                          : harness->driver.find("bonus"),
                "bonus corner");
            for (const char* button : { "share", "settings", "event", "social", "shop" }) {
                screentest::expectOnScreen(harness->driver.find(button), button);
            }
            if (shown == Shown::Lobby) {
                // Reach is checked on the lobby only when no popup lies over it; the other two
                // rounds check the popup's own buttons instead.
                screentest::expectTappablesReachable(harness->driver, lobby, "lobby");
            }
            if (shown == Shown::DailyBonus) {
                screentest::expectOnScreen(harness->driver.find("dailyBonus/panel"), "bonus panel");
                screentest::expectTappablesReachable(harness->driver, harness->driver.find("dailyBonus"), "bonus");
            }
            if (shown == Shown::TutorialOffer) {
                screentest::expectOnScreen(harness->driver.find("tutorialOffer/box"), "offer");
                screentest::expectTappablesReachable(harness->driver, harness->driver.find("tutorialOffer"), "offer");
                // Continue draws the first hotel over the street's own, on every frame and inset.
                ASSERT_TRUE(harness->driver.tap("tutorialOffer/box/Continue"));
                engine::Node* drawn = harness->driver.find("tutorialOffer/hotel");
                engine::Node* street = lobby->hotelScroll->findDescendant("hotel0");
                ASSERT_NE(drawn, nullptr);
                ASSERT_NE(street, nullptr);
                // The two hotels have different parents, so their centres are compared in world
                // coordinates: a node of 200 by 100 gives the local point (100, 50), which is then
                // converted.
                const auto centre = [](engine::Node* node) {
                    return node->localToWorld(
                        engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
                };
                EXPECT_NEAR(centre(drawn).x, centre(street).x, 0.5f);
                EXPECT_NEAR(centre(drawn).y, centre(street).y, 0.5f);
                // Continue started the tutorial, and its state is static, so it is set back before
                // the next round builds a lobby.
                StaticVars::tutorialState = 0;
            }
        }
    }
}

} // namespace
