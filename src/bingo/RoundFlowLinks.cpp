#include "bingo/RoundFlowLinks.h"

#include "app/SceneSwitch.h"
#include "bingo/GameScene.h"
#include "bingo/RoundResult.h"
#include "bingo/SummaryLayer.h"
#include "meta/RewardLayer.h"
#include "meta/ScreenHandOver.h"

namespace {

void showRewards(GameScene& round)
{
    // The popup is the round's child, so the round outlives its callback (a reference would be a cycle).
    GameScene* target = &round;
    auto rewards = RewardLayer::create([target] { RoundResult::sendResult(*target); }, round.theme());
    if (rewards) {
        rewards->setName("rewards");
        round.addChild(rewards, Common::kPopupZOrder);
    }
}

void showResult(GameScene& round, std::optional<GameSceneLinks::Result> result)
{
    if (!result) {
        showRewards(round);
        return;
    }
    GameScene* target = &round;
    auto summary = SummaryLayer::create(
        [target] { showRewards(*target); }, result->bestPlace, result->bingoCards, false);
    if (summary) {
        summary->setName("summary");
        round.addChild(summary, Common::kPopupZOrder);
    }
}

} // namespace

void RoundFlowLinks::install()
{
    // A shop link installed by the shop stays.
    GameSceneLinks links = GameScene::links();
    links.showResult = showResult;
    if (!links.openShop) {
        links.openShop = [](GameScene& round, int tab, std::function<void()> onClose) {
            ScreenHandOver::openShop(round, Common::kPopupZOrder, tab, std::move(onClose));
        };
    }
    // The round has stopped its calls and opponents already; nothing more to stop on the reply.
    links.goLobby = [](GameScene& round) {
        RoundResult::goLobby(round, nullptr);
    };
    links.restart = [] {
        SceneSwitch::go(SceneChange::BackToLoading, ScreenHandOver::loading(true));
    };
    GameScene::setLinks(std::move(links));
}
