/*
 * Sets up the global state the lobby is built from, then builds it. Each mode picks a made-up
 * server reply, which goes through ResponsePacket into the shared UserData just as a real one
 * would, and the stored settings and StaticVars are set to match. All of this has to happen before
 * MainScene::scene().
 */
#include "LobbyShot.h"

#include "app/ScreenRegistry.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <string>

namespace {

// Builds the reply as JSON text. The collections are pasted in behind the closed user packet, so
// they must be empty or begin with a comma, as kCollections does.
std::string player(int level, int msgCount, int bonusDate, const std::string& collections)
{
    return R"({"result_packet":{"status":0},"user_packet":{"user_id":"42","facebook_name":"Ann Lee",)"
           R"("level":")"
        + std::to_string(level) + R"(","exp":"80","min_exp":"0","max_exp":"100","coins":"12500",)"
        + R"("chips":"340","keys":"5","msg_count":")" + std::to_string(msgCount) + R"(","bonus_date":")"
        + std::to_string(bonusDate) + R"("})" + collections + "}";
}

// Pieces of the first hotels: two complete, the others partly found.
const std::string kCollections = R"(,"collection_packet":[[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],)"
                                 R"([1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],[1,0,1,1,0,1,1,1,0,0,1],)"
                                 R"([1,1,0,1],[1],[0,1,1]])";

} // namespace

double LobbyShot::settleSeconds(const std::string& mode)
{
    return mode == "lobby1" || mode == "lobby30" ? 0.5 : 1.0;
}

engine::RefPtr<engine::Scene> LobbyShot::create(const std::string& mode)
{
    std::string reply;
    if (mode == "lobby1") {
        // A bonus date other than 0 leaves the bonus counting down; 0 makes it ready.
        reply = player(1, 0, 3725, "");
    } else if (mode == "lobby30") {
        reply = player(30, 12, 0, kCollections);
    } else if (mode == "dailybonus") {
        reply = player(45, 3, 0, kCollections);
    } else {
        // Takes "tutorialoffer" and also any unknown mode.
        reply = player(1, 0, 0, "");
    }
    if (auto packet = ResponsePacket::create(reply)) {
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }
    engine::KeyValueStore& store = engine::Director::getInstance().services().keyValueStore();
    // Written in each mode, so a value left in the store by an earlier run cannot change the
    // picture.
    store.setBool("didTutorial", mode != "tutorialoffer");
    StaticVars::tutorialState = 0;
    StaticVars::currentTheme = mode == "lobby30" ? 6 : 0;
    // The event check asks the server, which a screenshot has not got.
    ScreenRegistry::flows().lobbyEvent = [](Common&) {
    };
    auto scene = MainScene::scene();
    if (scene && mode == "lobby30") {
        // The lobby opens the Daily Bonus popup for a ready bonus; this picture shows the lobby behind it.
        if (engine::Node* popup = scene->findDescendant("dailyBonus")) {
            popup->removeFromParent();
        }
    }
    return scene;
}
