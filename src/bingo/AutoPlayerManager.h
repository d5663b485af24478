#pragma once

#include "bingo/AutoCardObject.h"
#include "bingo/AutoPlayerElement.h"
#include "bingo/rules/AutoPlayerRules.h"
#include "engine/Node.h"

#include <functional>
#include <memory>
#include <vector>

/// The round's simulated opponents. It lives in the round scene (so its waits run with the scene),
/// keeps the opponents' bookkeeping in `AutoPlayerRules`, runs their tick and reports each opponent
/// bingo to the round after the bingo's own random wait.
class AutoPlayerManager : public engine::Node {
public:
    /// Key of the 0.5 s tick on the round.
    static constexpr const char* kTickKey = "autoPlayers";

    /// Builds the manager with `opponents` opponents using power items of the weights `itemWeights`,
    /// and adds it to `round`; `onBingo` is the round's report of an opponent bingo.
    static engine::RefPtr<AutoPlayerManager> create(
        engine::Node* round, std::function<void()> onBingo, int opponents, std::vector<int> itemWeights);

    /// The round's last called number.
    void setLastNumber(int number) { rules_->setLastNumber(number); }
    int lastNumber() const { return rules_->lastNumber(); }

    /// One tick of the opponents: daubs, power items, and bingos reported after their waits.
    void updateAuto(float dt);

    /// One power item of an opponent.
    void useItem(int opponent) { rules_->useItem(opponent); }

    /// Starts the 0.5 s tick (on this node) or stops it.
    void startTick();
    void stopTick();

    int opponentCount() const { return rules_->opponentCount(); }
    int totalCards() const { return rules_->totalCards(); }
    const std::vector<AutoPlayerElement>& opponents() const { return rules_->opponents(); }

    /// Bingos found whose wait has not run out yet.
    int pendingReports() const { return pending_; }

protected:
    AutoPlayerManager() = default;

private:
    std::unique_ptr<AutoPlayerRules> rules_;
    std::function<void()> onBingo_;
    int pending_ = 0;
};
