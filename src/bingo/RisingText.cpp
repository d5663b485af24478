#include "bingo/RisingText.h"

#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/ui/Label.h"

namespace {

constexpr int kTextZ = 50;
constexpr float kTextSize = 25;
constexpr float kRise = 70; // fading as it goes, over about one row of cells

RisingText::Observer& sharedObserver()
{
    // Created on first use, so an observer can be set before anything has been shown.
    static RisingText::Observer shared;
    return shared;
}

} // namespace

void RisingText::setObserver(Observer observer)
{
    sharedObserver() = std::move(observer);
}

void RisingText::show(
    engine::Node& parent, const std::string& text, engine::Rgba color, engine::Vec2 position)
{
    using namespace engine;
    if (const Observer& hear = sharedObserver()) {
        hear(text, color);
    }
    RefPtr<Label> label = Label::create(text, kFont, kTextSize);
    if (!label) {
        return;
    }
    label->setTextColor(color);
    // A dark outline keeps a pale gain readable on the white cells it rises over.
    label->setOutline(Rgba { 20, 36, 80, 255 }, 2);
    label->setAnchor(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    parent.addChild(label, kTextZ);
    label->runAction(Sequence::create(ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.25f, 1.0f),
        Spawn::create(MoveBy::create(1.0f, Vec2(0, kRise)), FadeOut::create(1.0f)), RemoveSelf::create()));
}
