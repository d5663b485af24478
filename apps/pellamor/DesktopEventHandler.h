#pragma once

#include "DesktopInputEvent.h"

class GameApp;

/// Hands the window's input to the game: touches to the Director's touch dispatch, text and editing
/// keys to the focused edit box, minimise and restore to the application's background and foreground
/// steps (each once: a window restored twice does not resume twice).
class DesktopEventHandler {
public:
    /// Works on this application (not owned).
    explicit DesktopEventHandler(GameApp& app)
        : app_(app)
    {
    }

    /// Applies one event; false when the game should end.
    bool apply(const DesktopInputEvent& event);

    /// Whether the game is in the background (the window is minimised).
    bool inBackground() const { return background_; }

private:
    void applyTouch(const DesktopInputEvent& event);
    void applyEditing(const DesktopInputEvent& event);

    GameApp& app_;
    bool background_ = false;
};
