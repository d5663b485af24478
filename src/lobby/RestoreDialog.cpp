#include "lobby/RestoreDialog.h"

#include "app/Common.h"
#include "app/PanelKit.h"
#include "engine/ui/Button.h"
#include "lobby/SettingsWidgets.h"

using namespace settingswidgets;

engine::RefPtr<RestoreDialog> RestoreDialog::create(const engine::Size& areaSize, RestoreCallback onRestore)
{
    engine::RefPtr<RestoreDialog> dialog(new RestoreDialog());
    return dialog->init() && dialog->build(areaSize, std::move(onRestore)) ? dialog : nullptr;
}

bool RestoreDialog::build(const engine::Size& areaSize, RestoreCallback onRestore)
{
    setName("restore");
    onRestore_ = std::move(onRestore);
    coverWindow(*this, areaSize, 128);
    auto panel = dialogPanel(kPanelWidth, kPanelHeight);
    if (!panel) {
        return false;
    }
    panel_ = panel;
    const engine::Size window = getContentSize();
    place(*this, panel, window.width / 2, window.height / 2, "panel", 1);
    place(*panel, label("Restore Account", 37, kTitleBrown), 330, 371, "title");
    place(*panel, label("Please input your Original Support ID (9 digits):", 23, kDarkText), 330, 285,
        "idText");
    supportIdBox_ = editBox(kBoldFont, "Original Support Id (9 digits)");
    if (supportIdBox_) {
        supportIdBox_->setKind(engine::EditBox::Kind::Numeric);
        supportIdBox_->setCharacterLimit(kSupportIdLength);
    }
    place(*panel, supportIdBox_, 330, 240, "supportId");
    place(*panel, label("Input your game Level for confirmation:", 23, kDarkText), 330, 185, "levelText");
    levelBox_ = editBox(kBoldFont, "Original Level");
    if (levelBox_) {
        levelBox_->setKind(engine::EditBox::Kind::Numeric);
    }
    place(*panel, levelBox_, 330, 140, "level");
    if (!supportIdBox_ || !levelBox_) {
        return false;
    }

    addDialogButtons(
        *panel, "RESTORE",
        [this] {
            Common::playEffectSound(kClickSound);
            if (onRestore_) {
                engine::RefPtr<RestoreDialog> keep(this);
                onRestore_(supportIdBox_->getText(), levelBox_->getText());
            }
        },
        [this] { close(); });
    return true;
}

void RestoreDialog::close()
{
    Common::playEffectSound(kClickSound);
    if (supportIdBox_) {
        supportIdBox_->endEditing();
    }
    if (levelBox_) {
        levelBox_->endEditing();
    }
    engine::RefPtr<RestoreDialog> keep(this); // holds the tapped button until its tap is over
    removeFromParent();
}

void RestoreDialog::showInvalid()
{
    auto layer = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 128));
    auto panel = panelkit::nineSlice(
        "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), 592, 304);
    if (!layer || !panel) {
        return;
    }
    coverWindow(*layer, getContentSize(), 128);
    const engine::Size window = layer->getContentSize();
    place(*layer, panel, window.width / 2, window.height / 2, "panel");
    place(*panel, wrappedLabel(kInvalidText, 28, kDarkText, 560), 296, 182, "message");
    auto closeButton = dialogButton("CLOSE");
    engine::Node* popup = layer.get();
    if (closeButton) {
        closeButton->setClickCallback([popup](engine::Button&) {
            Common::playEffectSound(kClickSound);
            engine::RefPtr<engine::Node> keep(popup); // holds the button until its tap is over
            popup->removeFromParent();
        });
    }
    place(*panel, closeButton, 296, 60, "CLOSE");
    growIn(*panel);
    addChild(layer, 200, "invalid");
}
