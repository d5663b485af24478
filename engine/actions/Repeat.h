#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Runs an action a number of times in a row, carrying left-over time from one run into the next.
class Repeat : public IntervalAction {
public:
    /// Runs `action` `times` times (null when the action is null).
    static RefPtr<Repeat> create(const RefPtr<TimedAction>& action, unsigned times);

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    void update(float t) override;
    void stop() override;

protected:
    Repeat(const RefPtr<TimedAction>& action, unsigned times);

    RefPtr<TimedAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

} // namespace engine
