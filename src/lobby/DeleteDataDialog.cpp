/*
 * Fills the frame made by buildFrame() with the warning texts, the word box and the buttons, and
 * passes the typed word out through a callback without comparing it. The owner of the dialog
 * answers by calling showWrongWord() or showFailure() on it, and both leave the dialog in place.
 */
#include "lobby/DeleteDataDialog.h"

#include "app/Common.h"
#include "app/PanelKit.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "lobby/SettingsWidgets.h"

using namespace settingswidgets;

namespace {

constexpr engine::Rgba kOrange { 255, 127, 0, 255 };
constexpr const char* kWarning
    = "Are you sure you want to delete all your data? Deleting user data removes your account "
      "info including all your game progress and rewards.";

} // namespace

engine::RefPtr<DeleteDataDialog> DeleteDataDialog::create(
    const engine::Size& areaSize, DeleteCallback onDelete)
{
    engine::RefPtr<DeleteDataDialog> dialog(new DeleteDataDialog());
    // init() must succeed before build() adds children; if either fails, the dialog is released
    // and the caller gets null.
    return dialog->init() && dialog->build(areaSize, std::move(onDelete)) ? dialog : nullptr;
}

std::string DeleteDataDialog::failureText(const std::string& reason)
{
    // An empty reason leaves the middle line blank, so the text keeps its three lines.
    return "Failed to Delete User Data.\n" + reason + "\nPlease try later.";
}

bool DeleteDataDialog::build(const engine::Size& areaSize, DeleteCallback onDelete)
{
    onDelete_ = std::move(onDelete);
    engine::Node* panel = buildFrame("deleteData", areaSize, 127, "Delete User Data");
    if (!panel) {
        return false;
    }
    place(*panel, wrappedLabel(kWarning, 23, kDarkText, 580), 330, 265, "warning");
    place(*panel, wrappedLabel("You will not be able to undo this action.", 23, kOrange, 580), 330, 198,
        "undo");
    place(*panel, wrappedLabel("Please type 'delete' to confirm.", 23, kDarkText, 580), 330, 170, "typeText");
    wordBox_ = addBox(editBox(kItalicFont, "Type 'delete' to confirm."));
    // Without the box there is no word to hand over, so the dialog is not built. The button
    // callback below relies on this and reads wordBox_ without a check.
    if (!wordBox_) {
        return false;
    }
    place(*panel, wordBox_, 330, 125, "word");
    // The text is read at the moment of the tap, so the callback gets the word exactly as it
    // stands in the box then, with no trimming or change of case.
    addButtons(*panel, "DELETE", [this] {
        if (onDelete_) {
            onDelete_(wordBox_->getText());
        }
    });
    return true;
}

void DeleteDataDialog::showWrongWord()
{
    // The line that asks for the word turns orange and pulses, so a wrong word is seen.
    auto* line = dynamic_cast<engine::Label*>(childAtPath("panel/typeText"));
    if (!line) {
        return;
    }
    Common::playEffectSound("sounds/m_bad_bingo.mp3");
    line->setTextColor(kOrange);
    // A second wrong word may come while the line still pulses. Stopping the old run and resetting
    // the scale makes each pulse start and end at normal size; the four steps take 0.48 seconds.
    line->stopAllActions();
    line->setScale(1);
    line->runAction(engine::Sequence::create(engine::ScaleTo::create(0.12f, 1.12f), engine::ScaleTo::create(0.12f, 1.0f),
        engine::ScaleTo::create(0.12f, 1.12f), engine::ScaleTo::create(0.12f, 1.0f)));
}

void DeleteDataDialog::showFailure(const std::string& reason)
{
    showMessage("failure", failureText(reason),
        { "images/CommonImages/pop_bg_mini_scale9.png", engine::Rect(20, 20, 110, 110), 590, 300, 25,
            engine::Rgba(43, 43, 43, 255), engine::Vec2(295, 180), true, "Close" });
}
