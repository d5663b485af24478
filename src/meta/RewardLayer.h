#pragma once

#include "app/Common.h"
#include "data/NumberLabel.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "meta/ChestData.h"

#include <array>
#include <functional>
#include <vector>

/// The "Round Rewards" popup after a round: the round's experience, Bingo Chips, coins and keys count
/// up; "Open All" pays one key per treasure chest (at least one chest is always shown) and flies the
/// chest rewards into the tallies, or hands a collection piece to the collection popup; too few keys
/// shows the need-keys popup ("Skip" or "Buy"). "Continue" books the keys spent into the key tally
/// and moves on to the level-up popup or the completion callback. Nothing here talks to the server.
class RewardLayer : public Common {
public:
    /// Builds the popup for the round's hotel; null when the base screen cannot be set up.
    static engine::RefPtr<RewardLayer> create(std::function<void()> callback, int theme);

    /// Counts each tally label up to its reward tally.
    void updateNumbers();
    /// "Open All": pays the keys and opens every chest.
    void menuActionOpenAll(engine::Node* sender);
    /// The popup shown when the player has fewer keys than chests.
    void showNeedKeys();
    /// Opens the collection popup in award mode; its close brings "Continue".
    void showCollectionDetail();
    /// Replaces the action button by "Continue".
    void makeContinue();
    /// "Continue": settles the key tally and moves on.
    void menuActionContinue(engine::Node* sender);
    /// Opens the level-up popup with the completion callback.
    void showLevelup();
    /// Opens the shop on its keys tab, with the status panel brought in.
    void showShop();

    /// Keys paid by "Open All".
    int keysSpent() const { return keysSpent_; }
    /// Whether a chest gave a collection piece.
    bool pieceWon() const { return pieceWon_; }

    void onEnter() override;
    void onExit() override;

private:
    RewardLayer() = default;
    bool init(std::function<void()> callback, int theme);
    void addTallies(engine::Node& panel);
    void addKeyButton(engine::Node& panel);
    void addChest(engine::Node& panel);
    void addOpenAll(engine::Node& panel);
    void flyRewards(const std::vector<ChestData>& rewards);
    void closeShop();

    std::function<void()> callback_;
    int theme_ = 0;
    int keysSpent_ = 0;
    bool chestsOpened_ = false;
    bool continued_ = false;
    bool pieceWon_ = false;
    engine::RefPtr<engine::Node> panel_;
    std::array<engine::RefPtr<NumberLabel>, 4> tallyLabels_;
    std::array<engine::RefPtr<engine::Sprite>, 4> tallyIcons_;
    engine::RefPtr<engine::Button> keyButton_;
    engine::RefPtr<NumberLabel> keyCountLabel_;
    engine::RefPtr<engine::Sprite> chest_;
    engine::RefPtr<engine::Button> actionButton_;
    engine::RefPtr<engine::Node> needKeys_;
};
