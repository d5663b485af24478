/*
 * Shows the card selection without a server: create fills the shared UserData with a fixed player
 * and makes the transport answer by itself, then builds the scene. For "countdown",
 * afterFirstFrame buys the cards through the scene's own menu action, so the responder set in
 * create must already be in place.
 */
#include "CardSelectShot.h"

#include "bingo/CardSelectScene.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "profile/UserData.h"

#include <optional>

namespace {

// Chips and keys are the same values that create puts into the profile, so the answer leaves them
// as they were.
constexpr const char* kPurchaseReply = R"({"result_packet":{"status":0},"user_packet":{"user_id":"42",)"
                                       R"("facebook_name":"Ann Lee","level":"4","exp":"80","min_exp":"0",)"
                                       R"("max_exp":"100","coins":"12500","chips":"340","keys":"5"},)"
                                       R"("config_packet":{"player_count":30,"percent":10,"round":7,"seed":424242}})";

} // namespace

engine::RefPtr<engine::Scene> CardSelectShot::create(const std::string&, engine::ScriptedHttpTransport& transport)
{
    UserData& profile = *UserData::getInstance();
    profile.playerData.userId = 42;
    profile.playerData.chips = 340;
    profile.playerData.keys = 5;
    // The request is not looked at: each one gets status 200 and this same reply.
    transport.setResponder([](const engine::HttpTransfer&) {
        return std::optional<engine::ScriptedHttpTransport::Answer>({ 200, kPurchaseReply });
    });
    return CardSelectScene::scene(0);
}

void CardSelectShot::afterFirstFrame(const std::string& mode, engine::Scene& scene)
{
    if (mode != "countdown") {
        return;
    }
    if (auto* cards = dynamic_cast<CardSelectScene*>(scene.childWithTag(CardSelectScene::kTag))) {
        cards->menuActionCardSelect(nullptr, 4);
    }
}

double CardSelectShot::settleSeconds(const std::string& mode)
{
    // The card buttons have popped in; the banner has slid in and counts.
    return mode == "countdown" ? 2.5 : 1.5;
}
