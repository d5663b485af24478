#pragma once

#include "bingo/AutoCardObject.h"
#include "bingo/AutoPlayerElement.h"
#include "bingo/RoundServices.h"
#include "bingo/rules/AutoPlayerRules.h"
#include "engine/core/Node.h"

#include <memory>
#include <vector>

/// The round's simulated opponents, kept in the round scene for as long as it lives. Their
/// bookkeeping is `AutoPlayerRules`; the round's `RoundDriver` runs their 0.5 s tick and reports
/// each of their bingos after its own wait.
class AutoPlayerManager : public engine::Node {
public:
    /// Builds the manager with `opponents` opponents using power items of the weights `itemWeights`,
    /// each opponent drawing from its own stream of the round, and adds it to `round` (when given).
    static engine::RefPtr<AutoPlayerManager> create(engine::Node* round, int opponents,
        std::vector<int> itemWeights, const RoundStreams& streams = RoundServices::streams());

    /// The opponents' bookkeeping, which the round's driver runs.
    AutoPlayerRules& rules() { return *rules_; }

    /// The round's last called number.
    int lastNumber() const { return rules_->lastNumber(); }

    /// One power item of an opponent.
    void useItem(int opponent) { rules_->useItem(opponent); }

    int opponentCount() const { return rules_->opponentCount(); }
    int totalCards() const { return rules_->totalCards(); }
    const std::vector<AutoPlayerElement>& opponents() const { return rules_->opponents(); }

protected:
    AutoPlayerManager() = default;

private:
    std::unique_ptr<AutoPlayerRules> rules_;
};
