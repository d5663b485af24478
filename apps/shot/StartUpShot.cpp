/*
 * Brings up the loading scene with a scripted transport standing in for the server. The script is
 * installed before the scene is built, so even a request made during construction meets it. The
 * modes "login" and "reward" share the same answers; what separates them is that afterFirstFrame
 * starts a login for "reward", whose requests then find the login and reward replies.
 */
#include "StartUpShot.h"

#include "engine/testing/ScriptedHttpTransport.h"
#include "lobby/LoadingScene.h"

#include <optional>

namespace {

constexpr const char* kOk = R"({"result_packet":{"status":0}})";
constexpr const char* kLogin = R"({"result_packet":{"status":0},"user_packet":{"user_id":"42",)"
                               R"("facebook_name":"Ann Lee","level":"4","exp":"80","min_exp":"0",)"
                               R"("max_exp":"100","coins":"12500","chips":"340","keys":"5"}})";
constexpr const char* kReward
    = R"({"result_packet":{"status":0},"reward_packet":{"has_reward":"1",)"
      R"("description":"Welcome to Pellamor! Here are 500 Coins and 10 Bingo Chips )"
      R"(to start you off."}})";

using Answer = engine::ScriptedHttpTransport::Answer;

std::optional<Answer> answerFor(const std::string& mode, const engine::HttpTransfer& transfer)
{
    const auto to = [&transfer](const char* path) {
        return transfer.url.find(path) != std::string::npos;
    };
    if (mode == "loading") {
        return std::nullopt; // the server check stays on the way
    }
    // Paths are matched as substrings of the address, so host and query do not matter.
    if (to("/notice/checkMaintenanceData") || to("/user_new/setNotificationToken")) {
        return Answer { 200, kOk };
    }
    if (to("/user_new/loginUser")) {
        return Answer { 200, kLogin };
    }
    if (to("/user_new/getRewardInfo")) {
        return Answer { 200, kReward };
    }
    // Any other request is left without an answer, as in the loading mode.
    return std::nullopt;
}

} // namespace

engine::RefPtr<engine::Scene> StartUpShot::create(
    const std::string& mode, engine::ScriptedHttpTransport& transport)
{
    // The mode is captured by value because the responder is called after this function has
    // returned.
    transport.setResponder(
        [mode](const engine::HttpTransfer& transfer) { return answerFor(mode, transfer); });
    return LoadingScene::scene(true);
}

void StartUpShot::afterFirstFrame(const std::string& mode, engine::Scene& scene)
{
    if (mode != "reward" || scene.getChildCount() == 0) {
        return;
    }
    if (auto* loading = dynamic_cast<LoadingScene*>(scene.getChildren().front().get())) {
        loading->loginUser(); // as the guest button does
    }
}

double StartUpShot::settleSeconds(const std::string&)
{
    return 1.5; // the cloud has risen; a popup has popped in
}
