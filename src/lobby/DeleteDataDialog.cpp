#include "lobby/DeleteDataDialog.h"

#include "app/Common.h"
#include "app/PanelKit.h"
#include "engine/ui/Button.h"
#include "lobby/SettingsWidgets.h"

using namespace settingswidgets;

namespace {

constexpr engine::Rgba kOrange { 255, 127, 0, 255 };
constexpr const char* kWarning
    = "Are you sure to delete all your data? Deleting user data removes your account "
      "info including all your game progresses and rewards.";

} // namespace

engine::RefPtr<DeleteDataDialog> DeleteDataDialog::create(
    const engine::Size& areaSize, DeleteCallback onDelete)
{
    engine::RefPtr<DeleteDataDialog> dialog(new DeleteDataDialog());
    return dialog->init() && dialog->build(areaSize, std::move(onDelete)) ? dialog : nullptr;
}

std::string DeleteDataDialog::failureText(const std::string& reason)
{
    return "Failed to Delete User Data.\n" + reason + "\nPlease try later.";
}

bool DeleteDataDialog::build(const engine::Size& areaSize, DeleteCallback onDelete)
{
    setName("deleteData");
    onDelete_ = std::move(onDelete);
    coverWindow(*this, areaSize, 127);
    auto panel = dialogPanel(kPanelWidth, kPanelHeight);
    if (!panel) {
        return false;
    }
    const engine::Size window = getContentSize();
    place(*this, panel, window.width / 2, window.height / 2, "panel", 1);
    place(*panel, label("Delete User Data", 37, kTitleBrown), 330, 371, "title");
    place(*panel, wrappedLabel(kWarning, 23, kDarkText, 580), 330, 265, "warning");
    place(*panel, wrappedLabel("You will not be able to undo this action.", 23, kOrange, 580), 330, 198,
        "undo");
    place(*panel, wrappedLabel("Please type 'delete' to confirm.", 23, kDarkText, 580), 330, 170, "typeText");
    wordBox_ = editBox(kItalicFont, "Type 'delete' to confirm.");
    if (!wordBox_) {
        return false;
    }
    place(*panel, wordBox_, 330, 125, "word");

    addDialogButtons(
        *panel, "DELETE",
        [this] {
            Common::playEffectSound(kClickSound);
            if (onDelete_) {
                engine::RefPtr<DeleteDataDialog> keep(this);
                onDelete_(wordBox_->getText());
            }
        },
        [this] { close(); });
    return true;
}

void DeleteDataDialog::close()
{
    Common::playEffectSound(kClickSound);
    if (wordBox_) {
        wordBox_->endEditing();
    }
    engine::RefPtr<DeleteDataDialog> keep(this); // holds the tapped button until its tap is over
    removeFromParent();
}

void DeleteDataDialog::showFailure(const std::string& reason)
{
    auto layer = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 128));
    auto panel = panelkit::nineSlice(
        "images/CommonImages/pop_bg_mini_scale9.png", engine::Rect(20, 20, 110, 110), 590, 300);
    if (!layer || !panel) {
        return;
    }
    coverWindow(*layer, getContentSize(), 128);
    const engine::Size window = layer->getContentSize();
    place(*layer, panel, window.width / 2, window.height / 2, "panel");
    place(*panel, wrappedLabel(failureText(reason), 25, engine::Rgba(43, 43, 43, 255), 560), 295, 180,
        "message");
    auto closeButton
        = panelkit::blueButton("images/CommonImages/btn_blue.png", "Close", engine::Rgba(23, 127, 214, 255));
    engine::Node* popup = layer.get();
    if (closeButton) {
        closeButton->setClickCallback([popup](engine::Button&) {
            Common::playEffectSound(kClickSound);
            engine::RefPtr<engine::Node> keep(popup); // holds the button until its tap is over
            popup->removeFromParent();
        });
    }
    place(*panel, closeButton, 296, 60, "Close");
    growIn(*panel);
    addChild(layer, 200, "failure");
}
