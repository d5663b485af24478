/*
 * Settles a finished or abandoned round with the server. Each sender claims the caller's latch,
 * shows the indicator and posts a field text built from the player's tallies in `UserData`; the
 * matching reply handler then either takes over the new record and switches scene, or raises the
 * connection alert. The tallies are cleared only once the reply is accepted or the alert's button
 * is pressed, so the field texts must be built before that.
 */
#include "bingo/RoundResult.h"

#include "app/Common.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "bingo/PendingRoundReport.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "profile/UserData.h"

#include <utility>

namespace {

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

// The connection alert of both reports: its button runs `first`, drops the round's tallies and logs
// in again.
void failWithAlert(Common& scene, std::function<void()> first)
{
    // Showing the alert changes no tallies; the reset and the restart wait inside this callback
    // until the button is pressed.
    ReplyCheck::showConnectionAlert(scene, [first = std::move(first)] {
        if (first) {
            first();
        }
        UserData::getInstance()->initRewardData();
        ScreenRegistry::restartStartUp();
    });
    scene.stopIndicator();
}

// Takes over an accepted report's reply: the new player record, and the round's tallies are done.
void takeReply(const ResponsePacket& packet)
{
    UserData::getInstance()->refreshWithResponsePacket(packet);
    UserData::getInstance()->initRewardData();
}

} // namespace

std::string RoundResult::reportFields(const UserData& profile)
{
    using T = RewardDataType;
    auto tally = [&](T type) {
        return profile.getRewardData(type);
    };
    // The fields are told apart by position alone, so their order must not change. The fourth is a
    // sum: a CHIP tally of 50 with a CHIP_CHANGED tally of -20 goes out as 30.
    return ServerRequest::fields("%d::%d::%d::%d::%d::%d::%d::%d::%d::%d::%d::%d::%d",
        profile.playerData.userId, tally(T::XP), tally(T::COIN), tally(T::CHIP) + tally(T::CHIP_CHANGED),
        tally(T::KEYS), tally(T::ITEM_COIN), tally(T::ITEM_CHIP), tally(T::ITEM_SINGLE),
        tally(T::ITEM_DOUBLE), tally(T::ITEM_INSTANT), tally(T::ITEM_CHEST), tally(T::COST),
        profile.config.round);
}

std::string RoundResult::exitFields(const UserData& profile)
{
    // The same thirteen positions as the round report, with zeros for whatever a leaving player
    // does not claim. The card-change chips stand alone in the fourth position, the price in the
    // twelfth and the round id in the thirteenth.
    return ServerRequest::fields("%d::0::0::%d::0::0::0::0::0::0::0::%d::%d", profile.playerData.userId,
        profile.getRewardData(RewardDataType::CHIP_CHANGED), profile.getRewardData(RewardDataType::COST),
        profile.config.round);
}

void RoundResult::sendResult(Common& scene, RoundReportLatch& latch)
{
    // Taken before anything visible happens, so a repeated call neither sends again nor restarts
    // the indicator.
    if (!latch.take()) {
        return;
    }
    scene.startIndicator();
    Common::playEffectSound("sounds/card_select.mp3");
    // The text is fixed here and copied into the callback, so a report kept after a failure is
    // exactly the one that was sent.
    const std::string payload = ServerRequest::payload(reportFields(*UserData::getInstance()));
    Common* target = &scene;
    RequestSender(services().httpClient(), scene)
        .send(PendingRoundReport::request(payload),
            [target, payload](engine::HttpClient*, engine::HttpResponse* response) {
                onFinishGame(*target, response, payload);
            });
}

void RoundResult::onFinishGame(
    Common& scene, const engine::HttpResponse* response, const std::string& payload)
{
    ReplyCheck::Result result = ReplyCheck::check(response, true, false);
    if (!result) {
        // Without an answer the gains would be lost with the reset below: keep the report first.
        if (!PendingRoundReport::isAnswered(response)) {
            PendingRoundReport::keep(services().keyValueStore(), payload);
        }
        failWithAlert(scene, nullptr);
        return;
    }
    takeReply(*result.packet);
    engine::KeyValueStore& store = services().keyValueStore();
    // Counts accepted round reports only: a missing key reads as 0, so the first one stores 1.
    // Exit reports leave it alone.
    store.setInt("playcount", store.getInt("playcount", 0) + 1);
    store.flush();
    scene.stopIndicator();
    // With `newTheme` at 0 the player returns to card selection for the current theme; from 1
    // upwards the lobby comes first.
    if (StaticVars::newTheme < 1) {
        SceneSwitch::go(
            SceneChange::RoundToCardSelect, ScreenRegistry::scenes().cardSelect(StaticVars::currentTheme));
    } else {
        SceneSwitch::go(SceneChange::RoundToLobby, ScreenRegistry::scenes().lobby());
    }
}

void RoundResult::goLobby(Common& scene, RoundReportLatch& latch, std::function<void()> stopOpponents)
{
    if (!latch.take()) {
        return;
    }
    scene.startIndicator();
    Common::playEffectSound("sounds/card_select.mp3");
    Common* target = &scene;
    // No copy of the payload goes along, because a failed exit report is not kept for later.
    RequestSender(services().httpClient(), scene)
        .send(ServerRequest::create(ServerEndpoint::FinishGame, exitFields(*UserData::getInstance())),
            [target, stopOpponents = std::move(stopOpponents)](engine::HttpClient*,
                engine::HttpResponse* response) { onExitGame(*target, response, stopOpponents); });
}

void RoundResult::onExitGame(
    Common& scene, const engine::HttpResponse* response, const std::function<void()>& stopOpponents)
{
    ReplyCheck::Result result = ReplyCheck::check(response, true, false);
    if (!result) {
        // On failure the opponents stop only when the alert's button is pressed; on success they
        // stop below, before the scene changes.
        failWithAlert(scene, stopOpponents);
        return;
    }
    takeReply(*result.packet);
    if (stopOpponents) {
        stopOpponents();
    }
    scene.stopIndicator();
    SceneSwitch::go(SceneChange::RoundToLobby, ScreenRegistry::scenes().lobby());
}
