#pragma once

#include <array>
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
    /// The sandbox Facebook accounts a player on this machine can sign in with, by number from 1: each
    /// token stands for one Facebook user in the sandbox of the local server (server/start-local.sh),
    /// where they are friends. Two players on one machine pick two numbers and can play together.
    static constexpr std::array<const char*, 4> kSandboxFacebookTokens = { "SANDBOX-FACEBOOK-TOKEN",
        "SANDBOX-FACEBOOK-TOKEN-2", "SANDBOX-FACEBOOK-TOKEN-3", "SANDBOX-FACEBOOK-TOKEN-4" };

    /// The token a Facebook login answers with; empty: the player cancels, and the login answers with
    /// an empty token.
    std::string facebookToken = kSandboxFacebookTokens[0];

    /// Signs in as sandbox account `number` (1 to the number of accounts) from the next Facebook login
    /// on; false, and no change, for any other number.
    bool useFacebookAccount(int number)
    {
        if (number < 1 || number > static_cast<int>(kSandboxFacebookTokens.size())) {
            return false;
        }
        facebookToken = kSandboxFacebookTokens[static_cast<std::size_t>(number - 1)];
        return true;
    }
    /// The push-notification token (a desktop has no push service).
    std::string notificationToken;
    /// Whether the notification permission request is granted.
    bool grantsNotificationPermission = true;
    /// Whether the device reports a network connection.
    bool connected = true;
    /// Called when the game asks for an application restart (empty: only counted).
    std::function<void()> onRestart;
};
