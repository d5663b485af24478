/*
 * Shows a counter's value as label text and drives its count-up with one-shot timers. The counter
 * is changed first, then showShown() copies its value into the text. A count-up is a chain:
 * scheduleStep() runs one counter step after the delay and calls itself again while the counter
 * asks for more.
 */
#include "data/NumberLabel.h"

#include "engine/platform/AssetLocator.h"
#include "engine/ui/FontCache.h"

namespace {

constexpr const char* kStepTimer = "NumberLabel.step";

} // namespace

NumberLabel::NumberLabel(int start, bool grouping)
    : counter_(start)
    , grouping_(grouping)
{
}

engine::RefPtr<NumberLabel> NumberLabel::create(
    int start, const std::string& fontPath, int fontSize, const engine::Rgb& color, bool grouping)
{
    // The font is opened before a label exists, so a bad path ends in a report and null; sizes
    // below 1 are tried as 1.
    if (engine::AssetLocator::resolve(fontPath).empty()
        || !engine::FontCache::shared().open(fontPath, fontSize > 0 ? fontSize : 1)) {
        engine::AssetLocator::reportMissing(fontPath, "font");
        return nullptr;
    }
    engine::RefPtr<NumberLabel> label(new NumberLabel(start, grouping));
    if (!label->init()) {
        return nullptr;
    }
    label->setAnchor(engine::Vec2(0.5f, 0.5f));
    label->setFont(fontPath, static_cast<float>(fontSize));
    label->setTextColor(engine::Rgba(color, 255));
    label->showShown();
    return label;
}

std::string NumberLabel::toString(int value, bool grouping)
{
    return NumberCounter::toString(value, grouping);
}

void NumberLabel::setNumber(int value)
{
    // A step already scheduled finds nothing left to count and ends the chain itself.
    counter_.setNumber(value);
    showShown();
}

void NumberLabel::setNumberWithAnimate(int value)
{
    if (counter_.setTarget(value)) {
        scheduleStep();
    } else {
        showShown();
    }
}

// Removing the label from its parent drops its timers; the count must not stay stuck below the target.
void NumberLabel::onEnter()
{
    engine::Label::onEnter();
    // Shown 10 and target 50 with no timer left restarts the chain; the timer test avoids
    // scheduling a second one.
    if (counter_.shown() < counter_.target() && !isScheduled(kStepTimer)) {
        scheduleStep();
    }
}

void NumberLabel::scheduleStep()
{
    scheduleOnce(
        [this](float) {
            // The text is updated whether or not the chain goes on, so the last step is shown too.
            const bool again = counter_.step();
            showShown();
            if (again) {
                scheduleStep();
            }
        },
        NumberCounter::kStepSeconds, kStepTimer);
}

void NumberLabel::showShown()
{
    setText(toString(counter_.shown(), grouping_));
}
