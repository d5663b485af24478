#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

/// Runs an action again and again until stopped. An action without duration runs once per frame.
class RepeatForever : public Action {
public:
    /// Repeats `action` (null when the action is null).
    static RefPtr<RepeatForever> create(const RefPtr<FiniteTimeAction>& action);

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    bool isDone() const override { return false; }
    void stop() override;

protected:
    explicit RepeatForever(const RefPtr<FiniteTimeAction>& action)
        : inner_(action)
    {
    }

    RefPtr<FiniteTimeAction> inner_;
};

} // namespace engine
