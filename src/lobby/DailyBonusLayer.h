#pragma once

#include "engine/render/ColorLayer.h"

#include <functional>

/// The Daily Bonus popup: the Bingo Chips the player can expect from the daily bonus, a level part and
/// a collection part and their total, with "Claim" and a close button. The server decides the real
/// amount; the popup only shows it. Claiming is the lobby's work: "Claim" hands over to `onClaim` and
/// the popup goes at once, before any reply. Closing sends nothing.
class DailyBonusLayer : public engine::ColorLayer {
public:
    /// The panel's size.
    static constexpr float kPanelWidth = 740;
    static constexpr float kPanelHeight = 520;

    /// The popup over the whole window. `onClaim` runs when "Claim" is tapped; `onClose` runs once the
    /// popup has left its parent, whichever button removed it.
    static engine::RefPtr<DailyBonusLayer> create(
        std::function<void()> onClaim, std::function<void()> onClose);

    /// The two parts the popup shows, from the profile.
    int levelBonus() const { return levelBonus_; }
    int collectionBonus() const { return collectionBonus_; }

private:
    DailyBonusLayer() = default;
    bool build(std::function<void()> onClaim, std::function<void()> onClose);
    engine::Node* addBonusBox(engine::Node& panel, float x, const char* badge, engine::Vec2 badgeAt,
        int amount, const char* caption);
    void addTotalRow(engine::Node& panel);
    void addButtons(engine::Node& panel);
    void close();

    int levelBonus_ = 0;
    int collectionBonus_ = 0;
    std::function<void()> onClaim_;
    std::function<void()> onClose_;
};
