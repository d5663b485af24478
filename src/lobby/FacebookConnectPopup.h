#pragma once

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

/// The "Connect to Facebook" popup a guest player sees on the lobby's social button: what connecting
/// brings (friends, gifts, rewards), a close button and the Facebook sign-in button. A sign-in that
/// delivers a token starts the game over, so the login sends the token with the device's identity; a
/// cancelled sign-in leaves the player where they were.
class FacebookConnectPopup : public engine::Node {
public:
    /// The panel's size.
    static constexpr float kPanelWidth = 740;
    static constexpr float kPanelHeight = 535;

    /// Stored true when a Facebook login from the popup restarts the game; the lobby tells the
    /// player once and clears it.
    static constexpr const char* kJustConnectedKey = "facebookJustConnected";

    /// The popup, centred in a window of `windowSize`; null if its panel cannot be built.
    static engine::RefPtr<FacebookConnectPopup> create(const engine::Size& windowSize);

protected:
    FacebookConnectPopup() = default;

private:
    bool build(const engine::Size& windowSize);
    void addTexts(engine::Node& panel);
    void addButtons(engine::Node& panel);
};
