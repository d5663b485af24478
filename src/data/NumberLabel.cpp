#include "data/NumberLabel.h"

engine::RefPtr<NumberLabel> NumberLabel::create(
    int start, const std::string& fontPath, float size, bool grouping)
{
    engine::RefPtr<NumberLabel> node(new NumberLabel());
    if (!node->init()) {
        return nullptr;
    }
    node->label_ = engine::Label::create(NumberCounter::toString(start, grouping), fontPath, size);
    if (!node->label_) {
        return nullptr;
    }
    node->grouping_ = grouping;
    node->counter_.setNumber(start);
    node->setAnchor(engine::Vec2(0.5f, 0.5f));
    node->addChild(node->label_);
    node->show();
    return node;
}

void NumberLabel::setNumber(int value)
{
    // A step already scheduled finds nothing left to count and ends.
    counter_.setNumber(value);
    show();
}

void NumberLabel::setNumberWithAnimate(int value)
{
    if (counter_.setTarget(value)) {
        scheduleOnce([this](float) { step(); }, NumberCounter::kStepSeconds, "count");
    }
    show();
}

void NumberLabel::step()
{
    const bool again = counter_.step();
    show();
    if (again) {
        scheduleOnce([this](float) { step(); }, NumberCounter::kStepSeconds, "count");
    }
}

void NumberLabel::show()
{
    label_->setText(NumberCounter::toString(counter_.shown(), grouping_));
    const engine::Size size = label_->getContentSize();
    setContentSize(size);
    label_->setAnchor(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(size.width / 2, size.height / 2);
}
