#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

/// An action spread over its duration: each step maps the elapsed time to a progress t in [0, 1] and calls
/// update(t); the last step calls update(1) exactly. Subclasses implement update.
class IntervalAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    bool isDone() const override { return done_; }

    /// Applies the state at progress t (0 = start, 1 = end; eases may pass values slightly outside).
    virtual void update(float t) = 0;

    /// Time run so far.
    Nanos getElapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(double seconds)
        : TimedAction(toNanos(seconds))
    {
    }

    /// For actions made of parts (which step rather than update): runs step() forward to the time that
    /// progress t stands for, so an ease can drive them. Progress never goes back.
    void seekForward(float t);

    Nanos elapsed_ = 0;
    bool done_ = false;
};

} // namespace engine
