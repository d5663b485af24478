#pragma once

#include "RoundHarness.h"
#include "app/ScreenRegistry.h"
#include "bingo/GameScene.h"
#include "deal/BingoClaim.h"

#include <optional>

namespace roundtest {

/// The server's round configuration for a test round. Reward bounds with equal ends make every
/// reward amount exact.
struct RoundSetup {
    int theme = 2;
    int cards = 4;
    int players = 8;
    int percent = 40;
    int itemCool = 10;
    std::vector<int> itemP { 1, 1, 1, 1, 1, 1 };
    std::vector<int> itemA { 1, 1, 1, 1, 1, 1 };
    int xp = 12;
    int chips = 3;
    int coins = 40;
};

/// The player's result the round hands to the summary.
struct RoundOutcome {
    int bestPlace = 0;
    int bingoCards = 0;
};

/// What the round handed over to the screens around it.
struct Handovers {
    int results = 0;
    std::optional<RoundOutcome> result;
    std::vector<int> shopTabs;
    std::function<void()> closeShop;
};

/// Replaces the registry's summary, rewards and shop with recorders; puts the registry back when it
/// goes. The round's result is the summary (with a bingo) or the rewards popup (without).
class RecordedLinks {
public:
    RecordedLinks()
    {
        ScreenRegistry::Popups& popups = ScreenRegistry::popups();
        popups.summary = [this](engine::Node&, int place, int bingoCards, ScreenRegistry::Callback) {
            ++seen.results;
            seen.result = RoundOutcome { place, bingoCards };
            return nullptr;
        };
        popups.rewards = [this](engine::Node&, int, ScreenRegistry::Callback) {
            ++seen.results;
            return nullptr;
        };
        popups.shop = [this](engine::Node&, int, int tab, ScreenRegistry::Callback onClose) {
            seen.shopTabs.push_back(tab);
            seen.closeShop = std::move(onClose);
            return nullptr;
        };
    }
    ~RecordedLinks() { ScreenRegistry::reset(); }
    RecordedLinks(const RecordedLinks&) = delete;
    RecordedLinks& operator=(const RecordedLinks&) = delete;

    Handovers seen;
};

/// Builds the round in its scene and runs it on the harness's driver.
inline GameScene* startRound(RoundHarness& harness, const RoundSetup& setup)
{
    GameConfig& config = harness.profile().config;
    config.playerCount = setup.players;
    config.percent = setup.percent;
    config.itemCool = setup.itemCool;
    config.itemP = setup.itemP;
    config.itemA = setup.itemA;
    config.xpMin = config.xpMax = setup.xp;
    config.chipMin = config.chipMax = setup.chips;
    config.coinMin = config.coinMax = setup.coins;
    auto scene = GameScene::scene(setup.theme, setup.cards);
    if (!scene) {
        return nullptr;
    }
    harness.driver.runScene(scene);
    return dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag));
}

/// Taps every called number on the cards of the page on show, and BINGO on a card with a
/// complete pattern.
inline void playShownCards(RoundHarness& harness, GameScene& round)
{
    engine::PageView& pages = *round.getCardPages();
    const std::size_t page = pages.getCurrentPage();
    for (std::size_t k = 2 * page; k < 2 * page + 2 && k < round.getCards().size(); ++k) {
        CardObject& card = *round.getCards()[k];
        if (card.isEmpty() || card.hasBingo() || card.isFrozen()) {
            continue;
        }
        for (const auto& cell : card.getCells()) {
            if (cell->getStatus() == CellStatusType::Undaubed && round.isNumberCalled(cell->getNumber())) {
                harness.driver.tap(cell.get());
            }
        }
        if (!card.hasBingo() && BingoClaim::countPatterns(card.cellStates()) > 0) {
            harness.driver.tap(card.getBingoButton());
        }
    }
}

} // namespace roundtest
