// The lobby's own offers: the "More Games" column from the promotions of the last login, the event
// button's check through the game's registry entry, and the social button of a guest.

#include "LobbySupport.h"

#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "protocol/EventData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LobbyOffersTest : public lobbytest::LobbyTest {
protected:
    void TearDown() override
    {
        StaticVars::promotionDataList = nullptr;
        lobbytest::LobbyTest::TearDown();
    }
};

TEST_F(LobbyOffersTest, TheLobbyShowsItsPromotionsChecksTheEventAndOffersAGuestTheFacebookSignIn)
{
    const std::string folder = harness->directory + "/images/";
    ASSERT_TRUE(engine::FileSystem::createDirectories(folder));
    ASSERT_TRUE(engine::FileSystem::writeFile(folder + "more.png",
        *engine::FileSystem::readFile(PELLAMOR_ASSET_DIR "/images/Samples/promotion_button.png")));
    EventData promotion;
    promotion.picture = "https://pics.test/more.png";
    promotion.url = "https://games.test/more";
    promotion.status = 1;
    StaticVars::promotionDataList
        = std::make_shared<std::vector<EventData>>(std::vector<EventData> { promotion });
    // The game's own event entry, not the counting one of the lobby tests.
    ScreenRegistry::reset();
    harness->random->push({ 99 }); // no event check on arrival
    MainScene* lobby = runLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->promotionButtons.size(), 1u);
    ASSERT_NE(harness->driver.find("moreGames"), nullptr);

    ASSERT_TRUE(harness->driver.tap("event"));
    EXPECT_EQ(sentTo("/notice/checkEvent").size(), 1u);
    harness->transport->reply("/notice/checkEvent", 200, R"({"result_packet":{"status":0,"message":""}})");
    harness->driver.advanceFrames(1);

    UserData::getInstance()->playerData.facebookId.clear();
    ASSERT_TRUE(harness->driver.tap("social"));
    harness->driver.advance(0.5);
    EXPECT_NE(harness->driver.find("facebookConnect"), nullptr);
    EXPECT_TRUE(dynamic_cast<engine::Button*>(harness->driver.find("social"))->isTouchable());
}

} // namespace
