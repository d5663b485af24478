#pragma once

#include "engine/core/RefPtr.h"
#include "engine/ui/EditBox.h"
#include "lobby/SettingsDialog.h"

#include <functional>
#include <string>

/// The deletion dialog of the settings: the warning, a box for the word "delete", "DELETE", "CANCEL"
/// and a close button on a dim layer over the whole window. It only collects the typed word; the
/// settings popup checks it and sends the deletion, and when that fails shows the failure popup
/// with the server's reason, leaving the dialog open.
class DeleteDataDialog : public SettingsDialog {
public:
    /// Called with the typed word when "DELETE" is tapped.
    using DeleteCallback = std::function<void(const std::string& word)>;

    /// The dialog for a parent node of `areaSize` centred in the window; null if it cannot be built.
    static engine::RefPtr<DeleteDataDialog> create(const engine::Size& areaSize, DeleteCallback onDelete);

    engine::EditBox* wordBox() const { return wordBox_.get(); }

    /// The failure text: "Failed to Delete User Data.", the server's reason (may be empty) and
    /// "Please try later." on three lines.
    static std::string failureText(const std::string& reason);

    /// Shows the failure popup over the dialog; its "Close" removes it.
    void showFailure(const std::string& reason);
    /// A word other than "delete" was typed: the line asking for it turns orange and pulses.
    void showWrongWord();

protected:
    DeleteDataDialog() = default;

private:
    bool build(const engine::Size& areaSize, DeleteCallback onDelete);

    engine::RefPtr<engine::EditBox> wordBox_;
    DeleteCallback onDelete_;
};
