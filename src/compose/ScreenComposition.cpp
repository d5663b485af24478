/*
 * Fills the screen registry's tables with lambdas that open the concrete scenes and popups, so
 * that callers can ask for a screen by its role. install runs one helper per table and then hands
 * over the check for a round in progress; no screen is built until an entry is called. Apart from
 * the shop, each popup entry creates its layer and passes it to addPopup, which names it and
 * attaches it to the parent.
 */
#include "compose/ScreenComposition.h"

#include "app/Common.h"
#include "bingo/CardSelectScene.h"
#include "bingo/GameScene.h"
#include "bingo/SummaryLayer.h"
#include "bingo/TutorialScene.h"
#include "engine/core/Director.h"
#include "lobby/DailyBonusLayer.h"
#include "lobby/LoadingScene.h"
#include "lobby/MainScene.h"
#include "lobby/SettingsLayer.h"
#include "meta/CollectionDetailLayer.h"
#include "meta/LevelupLayer.h"
#include "meta/RewardLayer.h"
#include "meta/ShopLayer.h"
#include "meta/ShopTab.h"
#include "meta/SocialLayer.h"

#include <utility>

namespace {

// Adds a built popup to its parent under a name tests and the screenshot tool find it by.
template <typename Layer>
engine::Node* addPopup(engine::Node& parent, const engine::RefPtr<Layer>& popup, int zOrder, const char* name)
{
    // A layer that could not be created leaves the parent unchanged, and the caller gets null.
    if (!popup) {
        return nullptr;
    }
    popup->setName(name);
    parent.addChild(popup, zOrder);
    // The returned pointer owns nothing: the entries below pass a temporary RefPtr, so the popup
    // relies on its parent to stay alive.
    return popup.get();
}

// The lambdas capture nothing, so they stay valid after this function returns.
void installScenes(ScreenRegistry::Scenes& scenes)
{
    scenes.loading = [](bool autoLogin) {
        return LoadingScene::scene(autoLogin);
    };
    scenes.lobby = [] {
        return MainScene::scene();
    };
    scenes.cardSelect = [](int theme) {
        return CardSelectScene::scene(theme);
    };
    scenes.round = [](int theme, int cards) {
        return GameScene::scene(theme, cards);
    };
    scenes.tutorial = [] {
        return TutorialScene::scene();
    };
}

void installPopups(ScreenRegistry::Popups& popups)
{
    popups.shop = [](engine::Node& parent, int zOrder, int tab, ScreenRegistry::Callback onClose) {
        // The cast checks nothing, so the tab has to be a ShopTab value already.
        return static_cast<engine::Node*>(ShopLayer::open(
            parent, static_cast<ShopTab>(tab),
            [onClose = std::move(onClose)](engine::Node*) {
                // The shop receives this wrapper even when the caller gave no callback, so an
                // empty onClose has to be caught here.
                if (onClose) {
                    onClose();
                }
            },
            zOrder));
    };
    popups.settings = [](engine::Node& parent, ScreenRegistry::Callback onClose) {
        return addPopup(
            parent, SettingsLayer::create(std::move(onClose)), Common::kPopupZOrder, "SettingsLayer");
    };
    popups.social = [](engine::Node& parent, ScreenRegistry::Callback onClose) {
        return addPopup(parent, SocialLayer::create(std::move(onClose)), Common::kPopupZOrder, "SocialLayer");
    };
    popups.dailyBonus
        = [](engine::Node& parent, ScreenRegistry::Callback onClaim, ScreenRegistry::Callback onClose) {
              // Both callbacks have the same type, so swapping claim and close would still
              // compile.
              return addPopup(parent, DailyBonusLayer::create(std::move(onClaim), std::move(onClose)),
                  Common::kPopupZOrder, "dailyBonus");
          };
    popups.collection
        = [](engine::Node& parent, int zOrder, int theme, bool award, ScreenRegistry::Callback onClose) {
              return addPopup(parent, CollectionDetailLayer::create(std::move(onClose), theme, award), zOrder,
                  "collection");
          };
    popups.levelup = [](engine::Node& parent, int zOrder, ScreenRegistry::Callback onClose) {
        return addPopup(parent, LevelupLayer::create(std::move(onClose)), zOrder, "levelup");
    };
    popups.rewards = [](engine::Node& parent, int theme, ScreenRegistry::Callback onClose) {
        return addPopup(
            parent, RewardLayer::create(std::move(onClose), theme), Common::kPopupZOrder, "rewards");
    };
    popups.summary = [](engine::Node& parent, int place, int bingoCards, ScreenRegistry::Callback onClose) {
        // Place and card count are both int, so their order matters; the last argument is fixed to
        // false for every caller of this entry.
        return addPopup(parent, SummaryLayer::create(std::move(onClose), place, bingoCards, false),
            Common::kPopupZOrder, "summary");
    };
}

// A round is being played when the running scene holds the round under its tag.
bool roundOnStage()
{
    // A scene without a child under the tag yields null, which dynamic_cast passes on, and a
    // tagged child of another class is rejected too.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    return running && dynamic_cast<GameScene*>(running->childWithTag(GameScene::kTag)) != nullptr;
}

void installFlows(ScreenRegistry::Flows& flows)
{
    flows.lobbyEvent = [](Common& lobby) {
        // The entry accepts any Common, so one that is not a MainScene is ignored.
        if (auto* main = dynamic_cast<MainScene*>(&lobby)) {
            main->getEventData();
        }
    };
}

} // namespace

void ScreenComposition::install(ScreenRegistry::Scenes& scenes, ScreenRegistry::Popups& popups,
    ScreenRegistry::Flows& flows, std::function<bool()>& roundCheck)
{
    installScenes(scenes);
    installPopups(popups);
    installFlows(flows);
    // The function itself is stored, so each call looks at the scene running at that moment.
    roundCheck = roundOnStage;
}
