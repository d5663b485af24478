#pragma once

#include "bingo/rules/RoundReportLatch.h"

#include <functional>
#include <string>

namespace engine {
class HttpResponse;
}
class Common;
class UserData;

/// The end of a round as the round scene runs it: the round report with the thirteen tallies, the
/// shortened exit report of a player who leaves, and both replies. A round report that gets no usable
/// answer is kept (PendingRoundReport) before the connection alert shows, so its gains are sent again
/// later. `GameScene::sendResult`, `goLobby` and the two reply handlers call these with the scene.
class RoundResult {
public:
    /// The round report's field text: player id, experience, coins, chips won plus card-change chips,
    /// keys (net), the six power items used, the cards' price and the round id.
    static std::string reportFields(const UserData& profile);

    /// The exit report's field text: player id, card-change chips, the cards' price and the round id.
    static std::string exitFields(const UserData& profile);

    /// Sends the round report on behalf of the round scene, unless the round has reported already.
    static void sendResult(Common& scene, RoundReportLatch& latch);

    /// The round report's reply: success goes on to card selection (or the lobby when a hotel has
    /// just opened); failure keeps the report when nothing usable came back, then the alert.
    static void onFinishGame(Common& scene, const engine::HttpResponse* response, const std::string& payload);

    /// Sends the exit report, unless the round has reported already; `stopOpponents` stops the
    /// opponents' tick when the reply is handled.
    static void goLobby(Common& scene, RoundReportLatch& latch, std::function<void()> stopOpponents);

    /// The exit report's reply: the lobby, or the alert leading to the loading scene.
    static void onExitGame(
        Common& scene, const engine::HttpResponse* response, const std::function<void()>& stopOpponents);

    RoundResult() = delete;
};
