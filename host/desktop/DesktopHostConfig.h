#pragma once

#include <functional>
#include <string>

/// How the desktop host's sandboxes answer; change it at any time (a test, a debug menu, flags).
struct DesktopHostConfig {
    /// Whether a purchase succeeds; a failed one answers with storeFailureCode.
    bool storeSucceeds = true;
    /// The store's failure code (1: the player cancelled).
    int storeFailureCode = 1;
    /// The development store key (PEM) purchases are signed with; empty: they carry an unsigned
    /// placeholder, which a server that verifies receipts refuses.
    std::string storeSigningKeyFile;
    /// The token a Facebook login answers with; empty: the player cancels and nothing answers.
    std::string facebookToken = "SANDBOX-FACEBOOK-TOKEN";
    /// The push-notification token (a desktop has no push service).
    std::string notificationToken;
    /// Whether the notification permission request is granted.
    bool grantsNotificationPermission = true;
    /// Whether the device reports a network connection.
    bool connected = true;
    /// Called when the game asks for an application restart (empty: only counted).
    std::function<void()> onRestart;
};
