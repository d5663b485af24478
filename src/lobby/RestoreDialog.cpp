/*
 * Builds a form with two numeric boxes and hands their texts to a callback as they stand, leaving
 * every check to the caller. The base class supplies the frame, the buttons and the closing, so
 * only the fields are laid out here. A missing panel or box makes create() return null.
 */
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
    onRestore_ = std::move(onRestore);
    engine::Node* panel = buildFrame("restore", areaSize, 128, "Restore Account");
    if (!panel) {
        return false;
    }
    place(*panel, label("Please input your Original Support ID (9 digits):", 23, kDarkText), 330, 285,
        "idText");
    supportIdBox_ = addBox(editBox(kBoldFont, "Original Support Id (9 digits)"));
    if (supportIdBox_) {
        supportIdBox_->setKind(engine::EditBox::Kind::Numeric);
        // Caps the length only: a shorter number can still be entered, which is why
        // requestRestore() compares the length again.
        supportIdBox_->setCharacterLimit(kSupportIdLength);
    }
    place(*panel, supportIdBox_, 330, 240, "supportId");
    place(*panel, label("Input your game Level for confirmation:", 23, kDarkText), 330, 185, "levelText");
    levelBox_ = addBox(editBox(kBoldFont, "Original Level"));
    if (levelBox_) {
        levelBox_->setKind(engine::EditBox::Kind::Numeric);
    }
    place(*panel, levelBox_, 330, 140, "level");
    if (!supportIdBox_ || !levelBox_) {
        return false;
    }
    addButtons(*panel, "RESTORE", [this] {
        if (onRestore_) {
            onRestore_(supportIdBox_->getText(), levelBox_->getText());
        }
    });
    return true;
}

void RestoreDialog::showInvalid()
{
    // The text centre 296 is half the 592 width and matches the x at which showMessage() puts the
    // button; false picks the gray dialog button.
    showMessage("invalid", kInvalidText,
        { "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), 592, 304, 28, kDarkText,
            engine::Vec2(296, 182), false, "CLOSE" });
}
