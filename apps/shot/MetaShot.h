#pragma once

#include "engine/core/Director.h"

#include <string>

/// The settings popup, its dialogs and the tutorial round as pictures over a sample player:
/// "settings" (a guest), "settings-facebook" (linked to Facebook and Apple), "restore" and "delete"
/// (the dialogs with typed text), "restore-invalid" and "delete-failed" (their failure popups), and
/// "tutorialN" (the tutorial at script step N: 0 to 4, or 8). Needs the Director's services and the
/// launch sheets.
class MetaShot {
public:
    /// Runs the screen of `mode` as the first scene and plays it up to the moment of the picture;
    /// false if it could not be built.
    static bool run(const std::string& mode, engine::Director& director);

    MetaShot() = delete;
};
