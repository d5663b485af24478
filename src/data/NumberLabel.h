#pragma once

#include "data/NumberCounter.h"
#include "engine/core/Rgb.h"
#include "engine/ui/Label.h"

#include <string>

/// A text label that shows an integer and can count up to a new value: a step every 0.05 s closes a
/// gap by 321, 21, 3 or 1 until the label shows the value; lower values show at once. With grouping
/// the text carries thousands separators.
class NumberLabel : public engine::Label {
public:
    /// A label showing `start` in a font file at a size and colour; null when the font cannot be
    /// loaded.
    static engine::RefPtr<NumberLabel> create(
        int start, const std::string& fontPath, int fontSize, const engine::Rgb& color, bool grouping);

    /// The text shown for a value.
    static std::string toString(int value, bool grouping);

    /// Shows a value at once, ending a count-up.
    void setNumber(int value);

    /// Counts up to a value above the one shown, or shows it at once.
    void setNumberWithAnimate(int value);

    /// The value the label is to show.
    int getTargetValue() const { return counter_.target(); }
    /// The value it shows now.
    int getShownValue() const { return counter_.shown(); }

    /// Back on the stage: a count that leaving the stage cut off goes on.
    void onEnter() override;

protected:
    NumberLabel(int start, bool grouping);

private:
    void scheduleStep();
    void showShown();

    NumberCounter counter_;
    bool grouping_;
};
