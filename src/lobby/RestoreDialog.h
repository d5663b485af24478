#pragma once

#include "engine/core/RefPtr.h"
#include "engine/ui/EditBox.h"
#include "lobby/SettingsDialog.h"

#include <functional>
#include <string>

/// The restore dialog of the settings: two number boxes for an old account's Support ID (9 digits)
/// and its game level, "RESTORE", "CANCEL" and a close button on a dim layer over the whole window.
/// It only collects the two texts; the settings popup checks and sends them and, when the server
/// refuses, shows "Invalid ID or Level" over the dialog, which stays open for another try.
class RestoreDialog : public SettingsDialog {
public:
    /// Called with the two texts when "RESTORE" is tapped.
    using RestoreCallback = std::function<void(const std::string& supportId, const std::string& level)>;

    /// Longest Support ID the first box takes.
    static constexpr int kSupportIdLength = 9;
    static constexpr const char* kInvalidText = "Invalid ID or Level.\nPlease check them and try again.";

    /// The dialog for a parent node of `areaSize` centred in the window; null if it cannot be built.
    static engine::RefPtr<RestoreDialog> create(const engine::Size& areaSize, RestoreCallback onRestore);

    engine::EditBox* supportIdBox() const { return supportIdBox_.get(); }
    engine::EditBox* levelBox() const { return levelBox_.get(); }

    /// Shows the "Invalid ID or Level" popup over the dialog; its "CLOSE" removes it.
    void showInvalid();

protected:
    RestoreDialog() = default;

private:
    bool build(const engine::Size& areaSize, RestoreCallback onRestore);

    engine::RefPtr<engine::EditBox> supportIdBox_;
    engine::RefPtr<engine::EditBox> levelBox_;
    RestoreCallback onRestore_;
};
