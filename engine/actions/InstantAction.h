#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

/// An action that happens at once: its first step runs execute() and hands the whole step on.
class InstantAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    bool isDone() const override { return done_; }

protected:
    InstantAction()
        : TimedAction(0)
    {
    }
    /// Does the action's one thing to the target.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace engine
