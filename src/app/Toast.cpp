/*
 * Builds a toast as one plate, sized to its text and carrying it as a child, then leaves it to an
 * action sequence that ends by removing it, so the caller keeps nothing. The plate's name is the
 * only record of a toast on show.
 */
#include "app/Toast.h"

#include "app/PanelKit.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Label.h"

namespace {

constexpr float kTextSize = 28;
constexpr float kPadding = 36;
constexpr float kHeight = 64;
constexpr float kBelowTop = 130; // under the status bar
constexpr int kToastZOrder = 90000; // over popups, under the busy indicator

} // namespace

void Toast::show(engine::Node& area, const std::string& text)
{
    // The old toast goes before the new one is built, so a failed label or plate leaves the area
    // without one.
    if (engine::Node* shown = area.childNamed("toast")) {
        shown->removeFromParent();
    }
    engine::RefPtr<engine::Label> line = panelkit::label(text, panelkit::kBoldFont, kTextSize);
    if (!line) {
        return;
    }
    // A text 200 wide gives a plate of 200 + 2 * 36 = 272.
    const float width = line->getContentSize().width + 2 * kPadding;
    engine::RefPtr<engine::NineSliceSprite> plate = panelkit::nineSlice(
        "images/CommonImages/frame_black_scale9.png", engine::Rect(40, 40, 20, 20), width, kHeight);
    if (!plate) {
        return;
    }
    const engine::Size size = area.getContentSize();
    plate->setPosition(size.width / 2, size.height - kBelowTop);
    plate->setName("toast");
    line->setPosition(width / 2, kHeight / 2);
    line->setName("text");
    plate->addChild(line);
    // The actions fade only the plate; cascading carries its opacity to the text.
    plate->setOpacityCascades(true);
    plate->setOpacity(0);
    area.addChild(plate, kToastZOrder);
    plate->runAction(engine::Sequence::create(engine::FadeIn::create(0.15f), engine::Delay::create(kShownSeconds),
        engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
}
