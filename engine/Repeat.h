#pragma once

#include "engine/ActionInterval.h"

namespace engine {

/// Runs an action a number of times in a row, carrying left-over time from one run into the next.
class Repeat : public ActionInterval {
public:
    /// Runs `action` `times` times (null when the action is null).
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    void update(float t) override;
    void stop() override;

protected:
    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

} // namespace engine
