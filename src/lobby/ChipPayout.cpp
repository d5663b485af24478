/*
 * Runs two independent animations from one call: a chip sprite that flies along a spline on the
 * status panel, and a label that counts up by one per step. They share only kFlightSeconds, which
 * is both the length of the flight and the counter's first wait, so the count begins as the chip
 * arrives.
 */
#include "lobby/ChipPayout.h"

#include "app/Common.h"
#include "data/Helpers.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/CardinalSplineBy.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

#include <memory>

namespace {

constexpr float kFlightSeconds = 1.0f;
constexpr float kStepSeconds = 0.05f;

void flyChip(engine::Node& statusContent, float safeWidth, float winHeight)
{
    auto chip = engine::Sprite::createFromFile("images/MainImages/payout_icon_chip.png");
    if (!chip) {
        return;
    }
    chip->setPosition(safeWidth - 178, 52);
    chip->setName("payoutChip");
    statusContent.addChild(chip, 10);
    // The path is measured from the start, towards the chip counter near the top of the screen.
    const float left = Common::kDesignWidth - safeWidth;
    // The spline points are offsets from the start, and safeWidth cancels out of the end:
    // safeWidth - 178 plus left - 152 gives x = kDesignWidth - 330 on each screen. The end height
    // is 604 when winHeight equals the design height and follows a taller window one for one.
    // RemoveSelf has to stay last, since it takes the chip away.
    chip->runAction(engine::Sequence::create(
        engine::CardinalSplineBy::create(kFlightSeconds,
            { engine::Vec2(0, 0), engine::Vec2(left - 160, 170), engine::Vec2(left - 212, 354),
                engine::Vec2(left - 152, winHeight - Common::kDesignHeight + 552) },
            0),
        engine::Spawn::create(engine::FadeOut::create(0.3f), engine::ScaleTo::create(0.3f, 2.0f)),
        engine::CallAction::create([] { Common::playEffectSound("sounds/item_drop.mp3"); }),
        engine::RemoveSelf::create()));
}

} // namespace

void ChipPayout::play(engine::Node& statusContent, engine::Label* counter, long oldChips, long newChips,
    float safeWidth, float winHeight)
{
    flyChip(statusContent, safeWidth, winHeight);
    // The chip has already flown by here; without a counter or a gain only the counting is left
    // out. This test also keeps the difference positive for the unsigned cast below.
    if (!counter || newChips <= oldChips) {
        return;
    }
    engine::RefPtr<engine::Label> label(counter);
    label->setText(toScoreString(oldChips));
    // The callback runs long after this function has returned, so the running value lives on the
    // heap. From 120 to 123 the repeat runs three times and shows 121, 122 and 123, at about 1.05,
    // 1.10 and 1.15 seconds.
    auto shown = std::make_shared<long>(oldChips);
    label->runAction(engine::Sequence::create(engine::Delay::create(kFlightSeconds),
        engine::Repeat::create(engine::Sequence::create(engine::Delay::create(kStepSeconds),
                                   engine::CallAction::create([label, shown] {
                                       ++*shown;
                                       label->setText(toScoreString(*shown));
                                   })),
            static_cast<unsigned>(newChips - oldChips))));
}
