#pragma once

#include <string>

/// The counting behind a number label: the value shown and the value it counts up to. The label
/// widget shows `shown()` and runs `step()` once every `kStepSeconds` while a step is due; counting
/// down is never animated.
class NumberCounter {
public:
    /// Time between two steps of a count-up, in seconds.
    static constexpr float kStepSeconds = 0.05f;

    /// Starts with the value shown and no count-up running.
    explicit NumberCounter(int start = 0);

    /// Shows a value at once, ending any count-up.
    void setNumber(int value);

    /// Sets a new target. Returns true when the caller must schedule a step (a count-up starts);
    /// a value at or below the shown one is shown at once.
    bool setTarget(int value);

    /// One step of a count-up: a large gap closes by 321, then 21, 3 and 1 per step. Returns true when
    /// the caller must schedule another step.
    bool step();

    /// The value shown now.
    int shown() const { return shown_; }

    /// The value being counted to.
    int target() const { return target_; }

    /// The text shown for a value, with thousands separators when grouping is asked for.
    static std::string toString(int value, bool grouping);

private:
    int target_;
    int shown_;
    bool stepPending_ = false;
};
