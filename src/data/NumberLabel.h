#pragma once

#include "data/NumberCounter.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Rgba.h"

#include <string>

/// A number on screen that counts up to a new value in steps (0.05 s apart) and drops to a lower one
/// at once. The text is drawn by a centred child label, so the node can be placed like a label.
class NumberLabel : public engine::Node {
public:
    /// A label showing `start` in a font file at a size; null when the font cannot be used.
    static engine::RefPtr<NumberLabel> create(
        int start, const std::string& fontPath, float size, bool grouping = false);

    /// Shows a value at once.
    void setNumber(int value);

    /// Counts up to a value (a lower value shows at once).
    void setNumberWithAnimate(int value);

    /// The value shown now and the value counted to.
    int shownNumber() const { return counter_.shown(); }
    int targetNumber() const { return counter_.target(); }

    /// The label that draws the text (colour, outline).
    engine::Label& label() const { return *label_; }

private:
    NumberLabel() = default;
    void show();
    void step();

    NumberCounter counter_;
    engine::RefPtr<engine::Label> label_;
    bool grouping_ = false;
};
