/*
 * Builds a popup as a tree of dim layer, panel, texts and buttons, animates it in and routes a tap
 * to the caller's callback. show() creates one PopupTap that the button closures share, and a tap
 * runs its answer(). Ownership goes down the tree from the screen while PopupTap points back with
 * raw pointers, so no cycle keeps a closed popup alive. openModal(), popIn() and removeThen() work
 * on the nodes they are given, so they also suit popups that show() did not build.
 */
#include "app/Popup.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/PanelKit.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

const engine::Rgba kTitleColor(162, 101, 0, 255);
const engine::Rgba kMessageColor(43, 43, 43, 255);
const engine::Rgba kButtonOutline(23, 127, 214, 255);
constexpr float kTitleSize = 34;
constexpr float kMessageSize = 24;
constexpr float kButtonTitleSize = 40;

// The buttons of one popup and what their tap does; shared by the buttons' callbacks.
struct PopupTap {
    engine::ColorLayer* dim = nullptr; // owned by the screen while the popup shows
    std::vector<engine::Button*> buttons; // owned by the panel
    std::function<void(bool)> onAnswer;
    bool closeOnTap = true;

    // The buttons go off before the callback can run, the layer leaves the screen next, and the
    // callback comes last, so one that opens another popup finds this one gone. With closeOnTap
    // false the layer stays up with its buttons off.
    void answer(bool yes)
    {
        Common::playEffectSound(Popup::kClickSound);
        for (engine::Button* button : buttons) {
            button->setTouchable(false);
        }
        // Removing the popup would free the tapped button (and this closure) while it still runs.
        engine::RefPtr<engine::ColorLayer> keepAlive(dim);
        std::function<void(bool)> callback = onAnswer;
        if (closeOnTap) {
            dim->removeFromParent();
        }
        if (callback) {
            callback(yes);
        }
    }
};

engine::Button* addButton(engine::Node& panel, const std::string& text, float x, const std::string& name,
    const std::shared_ptr<PopupTap>& tap, bool yes)
{
    auto button = engine::Button::create("btn_blue.png", "", "", engine::PictureSource::Frame);
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.1f);
    button->setTitleFont(Popup::kFont, kButtonTitleSize);
    button->setTitle(text);
    button->setTitleOutline(kButtonOutline, 2);
    button->setTitleBox(engine::Size(0, 65));
    button->setPosition(x, 66);
    button->setName(name);
    // The closure holds the shared tap state; the state points back at the buttons without owning.
    button->setClickCallback([tap, yes](engine::Button&) { tap->answer(yes); });
    panel.addChild(button);
    return button.get();
}

void addTexts(engine::Node& panel, const std::string& title, const std::string& message, bool showIcon)
{
    if (showIcon) {
        if (auto icon = engine::Sprite::createFromFrameName("icon_warning.png")) {
            icon->setPosition(330, 208);
            icon->setName("icon");
            panel.addChild(icon);
        }
    }
    if (auto label = panelkit::paragraph(title, Popup::kFont, kTitleSize, kTitleColor)) {
        label->setPosition(330, 378);
        label->setName("title");
        panel.addChild(label);
    }
    if (auto label
        = panelkit::paragraph(message, Popup::kFont, kMessageSize, kMessageColor, engine::Size(580, 270))) {
        // The anchor puts the text's top left corner at (42, 306); its 580 width then ends at x
        // 622, within the 660 wide panel.
        label->setAnchor(engine::Vec2(0, 1));
        label->setPosition(42, 306);
        label->setName("message");
        panel.addChild(label);
    }
}

} // namespace

engine::ColorLayer* Popup::show(Common& screen, const std::string& title, const std::string& message,
    std::function<void(bool)> onAnswer, const Options& options)
{
    auto dim = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 127), screen.winWidth, screen.winHeight);
    auto panel = engine::NineSliceSprite::createFromFrameName("pop_bg_ss.png", engine::Rect(40, 120, 20, 40));
    if (!dim || !panel) {
        return nullptr;
    }
    dim->setName("popup");
    panel->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    panel->setPosition(screen.winWidth / 2, screen.winHeight / 2);
    panel->setName("panel");
    dim->addChild(panel);

    addTexts(*panel, title, message, options.showIcon);
    // Both closures hold this same object, so the yes button, created first, still sees the no
    // button added to the list afterwards and can switch it off.
    auto tap = std::make_shared<PopupTap>();
    tap->dim = dim.get();
    tap->onAnswer = std::move(onAnswer);
    tap->closeOnTap = options.closeOnTap;
    if (options.twoButtons) {
        // 460 and 200 lie 130 either side of 330, the middle of the 660 wide panel, where a single
        // button sits.
        tap->buttons.push_back(addButton(*panel, options.yesText, 460, "yes", tap, true));
        tap->buttons.push_back(addButton(*panel, options.noText, 200, "no", tap, false));
    } else {
        tap->buttons.push_back(addButton(*panel, options.yesText, 330, "yes", tap, true));
    }
    // addButton() gives null when its button cannot be created, and answer() dereferences every
    // entry.
    std::erase(tap->buttons, nullptr);

    // Runs before addChild so that the panel already has its start scale and opacity when the
    // layer joins the screen.
    openModal(*dim, *panel);
    screen.addChild(dim, Common::kPopupZOrder);
    return dim.get();
}

void Popup::openModal(engine::ColorLayer& dim, engine::Node& panel, PopIn from)
{
    dim.setOpacity(127);
    modalLayer(&dim);
    popIn(panel, from);
}

void Popup::popIn(engine::Node& panel, PopIn from)
{
    // The three steps overshoot, undershoot and settle in 0.35 s in all; the 0.3 s fade run beside
    // them ends just before.
    auto scales = engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.1f),
        engine::ScaleTo::create(0.1f, 0.95f), engine::ScaleTo::create(0.1f, 1.0f));
    panel.setVisible(true);
    if (from == PopIn::FromHalf) {
        panel.setScale(0.5f);
        panel.runAction(scales);
        return;
    }
    // Without cascading, the texts and buttons on the panel would not follow its fade.
    panel.setOpacityCascades(true);
    panel.setOpacity(0);
    panel.setScale(0);
    panel.runAction(engine::Spawn::create(engine::FadeIn::create(0.3f), scales));
}

void Popup::removeThen(engine::Node& popup, engine::Button& button, std::function<void()> then)
{
    // Both references are taken before the removal, which may drop the last other one.
    engine::RefPtr<engine::Node> keepPopup(&popup);
    engine::RefPtr<engine::Button> keepButton(&button);
    button.setTouchable(false);
    popup.removeFromParent();
    if (then) {
        then();
    }
}
