#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

/// Runs an action again and again until stopped. An action without duration runs once per frame.
class RepeatForever : public Action {
public:
    /// Repeats `action` (null when the action is null).
    static RefPtr<RepeatForever> create(const RefPtr<TimedAction>& action);

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    bool isDone() const override { return false; }
    void stop() override;

protected:
    explicit RepeatForever(const RefPtr<TimedAction>& action)
        : inner_(action)
    {
    }

    RefPtr<TimedAction> inner_;
};

} // namespace engine
