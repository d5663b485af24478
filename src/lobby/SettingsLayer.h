#pragma once

#include "app/Common.h"
#include "engine/core/RefPtr.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
class NineSliceSprite;
} // namespace engine

/// The settings popup: the account the player is signed in with (and switching it, restoring an old
/// guest account on this device, deleting every server record), the music, game sounds and
/// notification switches, the privacy policy, the Support ID and the version. The switches are
/// written to the key-value store at once; account actions go to the server and then start the game
/// over at the loading scene. Callers add it at z-order 1000. Main thread only.
class SettingsDialog;

class SettingsLayer : public Common {
public:
    /// Run when the close button removes the popup (may be empty).
    using CloseCallback = std::function<void()>;

    /// The panel's size.
    static constexpr float kPanelWidth = 740;
    static constexpr float kPanelHeight = 535;
    /// Z-order of the restore dialog (and of the failure popups) on the popup.
    static constexpr int kDialogZOrder = 200;
    static constexpr const char* kPrivacyPath = "/privacy?p=google";

    /// The popup; null if it cannot be built.
    static engine::RefPtr<SettingsLayer> create(CloseCallback closeCallback);

    /// Opens the restore dialog (guests only have its button).
    void showRestore();
    /// The restore reply: "Account Restored" and a restart, or "Invalid ID or Level" over the dialog.
    void onHttpRequestCompleted_RestoreUser(engine::HttpClient* client, engine::HttpResponse* response);
    /// Opens the deletion dialog.
    void showDeleteConfirm();
    void openDialog(const engine::RefPtr<SettingsDialog>& dialog, const char* name);
    /// The deletion reply: "Data Deleted" and a restart, or the failure popup with the server's reason.
    void onHttpRequestCompleted_DeleteUserData(engine::HttpClient* client, engine::HttpResponse* response);

    /// Sends the restore request for an old account's Support ID and level; a Support ID that is not
    /// 9 characters long, or an empty level, sends nothing. True when the request left.
    bool requestRestore(const std::string& supportId, const std::string& level);
    /// Sends the deletion request when `word` is "delete" in any case. True when the request left.
    bool requestDelete(const std::string& word);

    /// The switches' taps.
    void menuActionMusic();
    void menuActionSound();
    void menuActionNotification();
    /// Changes the account: logs out of a linked account and offers the login choice again.
    void menuActionSwitch();
    /// Opens the privacy policy page.
    void menuActionPrivacy();

protected:
    SettingsLayer() = default;

private:
    bool build(CloseCallback closeCallback);
    void buildTitle();
    void buildRows();
    void buildAccountRow(engine::Node& row);
    engine::RefPtr<engine::Button> addToggle(engine::Node& row, bool on, void (SettingsLayer::*tap)());
    void buildSupport();
    void buildButtons();
    void close(engine::Button& button);
    static void showToggle(engine::Button* toggle, bool on);

    CloseCallback closeCallback_;
    bool musicOn_ = false;
    bool soundOn_ = false;
    bool notificationOn_ = false;
    engine::RefPtr<engine::NineSliceSprite> panel_;
    engine::RefPtr<engine::Button> musicToggle_;
    engine::RefPtr<engine::Button> soundToggle_;
    engine::RefPtr<engine::Button> notificationToggle_;
};
