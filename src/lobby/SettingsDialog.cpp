/*
 * Gives the settings dialogs one frame, one way to close and one message popup. A subclass calls
 * buildFrame() first, since it yields the panel that the fields and addButtons() need, and
 * registers its edit boxes through addBox() so that close() can end their editing. The button
 * closures hold plain pointers and take a reference only while they run.
 */
#include "lobby/SettingsDialog.h"

#include "app/Common.h"
#include "app/PanelKit.h"
#include "engine/ui/Button.h"
#include "lobby/SettingsWidgets.h"

#include <utility>

using namespace settingswidgets;

engine::Node* SettingsDialog::buildFrame(
    const std::string& name, const engine::Size& areaSize, std::uint8_t dim, const std::string& title)
{
    setName(name);
    coverWindow(*this, areaSize, dim);
    auto panel = dialogPanel(kPanelWidth, kPanelHeight);
    if (!panel) {
        return nullptr;
    }
    // Read after coverWindow(), which has set this layer's size to the window's; a 1280 x 720
    // window puts the panel at (640, 360).
    const engine::Size window = getContentSize();
    place(*this, panel, window.width / 2, window.height / 2, "panel", 1);
    place(*panel, label(title, 37, kTitleBrown), 330, 371, "title");
    return panel.get();
}

void SettingsDialog::addButtons(
    engine::Node& panel, const std::string& confirmTitle, std::function<void()> onConfirm)
{
    addDialogButtons(
        panel, confirmTitle,
        [this, onConfirm = std::move(onConfirm)] {
            Common::playEffectSound(kClickSound);
            engine::RefPtr<SettingsDialog> keep(this); // the confirmation may close the dialog
            if (onConfirm) {
                onConfirm();
            }
        },
        [this] { close(); });
}

engine::RefPtr<engine::EditBox> SettingsDialog::addBox(engine::RefPtr<engine::EditBox> box)
{
    // Null is not stored, so close() can use each entry without a test; the caller still gets the
    // null back to check.
    if (box) {
        boxes_.push_back(box);
    }
    return box;
}

void SettingsDialog::close()
{
    Common::playEffectSound(kClickSound);
    for (const engine::RefPtr<engine::EditBox>& box : boxes_) {
        box->endEditing();
    }
    engine::RefPtr<SettingsDialog> keep(this); // holds the tapped button until its tap is over
    removeFromParent();
    if (std::function<void()> onClose = std::move(onClose_)) {
        onClose();
    }
}

void SettingsDialog::showMessage(const std::string& name, const std::string& text, const MessageStyle& style)
{
    auto layer = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 128));
    auto panel = panelkit::nineSlice(style.picture, style.centre, style.width, style.height);
    if (!layer || !panel) {
        return;
    }
    // The dialog already has the window's size, so the offset works out as (window - window) / 2 =
    // 0 and the popup lies exactly over it.
    coverWindow(*layer, getContentSize(), 128);
    const engine::Size window = layer->getContentSize();
    place(*layer, panel, window.width / 2, window.height / 2, "panel");
    place(*panel, wrappedLabel(text, style.textSize, style.textColor, 560), style.textAt.x, style.textAt.y,
        "message");
    auto button = style.blueButton ? panelkit::blueButton(
                      "images/CommonImages/btn_blue.png", style.buttonTitle, engine::Rgba(23, 127, 214, 255))
                                   : dialogButton(style.buttonTitle);
    // A plain pointer, because a RefPtr in the closure would form a cycle: layer, panel, button,
    // closure, layer.
    engine::Node* popup = layer.get();
    if (button) {
        button->setClickCallback([popup](engine::Button&) {
            Common::playEffectSound(kClickSound);
            engine::RefPtr<engine::Node> keep(popup); // holds the button until its tap is over
            popup->removeFromParent();
        });
    }
    place(*panel, button, 296, 60, style.buttonTitle);
    growIn(*panel);
    addChild(layer, 200, name);
}
