#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Size.h"

#include <optional>
#include <string>
#include <vector>

/// What one run of pellamor-shot is asked to draw.
struct ShotRequest {
    std::string mode;
    int tab = 0; // for the modes that take a tab, 1 to their last
    std::string out; // the PNG file
    engine::Size size { 1136, 640 }; // the frame in pixels
    bool sizeGiven = false; // whether the size was on the command line
    std::optional<engine::Rect> safeArea; // from --safe-inset; nothing: the whole frame
};

/// One entry of the shot's modes: the names it draws, its tab argument, its usage line and the
/// function that draws it. Adding a mode is adding one entry to ShotModes::all().
struct ShotMode {
    std::vector<std::string> names;
    char lastTab = 0; // 0: no tab argument; else the tab goes before OUT.png, from '1' to this
    const char* usage = "";
    int (*run)(const ShotRequest& request) = nullptr; // writes request.out; the exit code
};

/// The table of pellamor-shot's modes.
class ShotModes {
public:
    /// Every mode, in the order of the usage text.
    static const std::vector<ShotMode>& all();
    /// The entry drawing `mode`, or null.
    static const ShotMode* find(const std::string& mode);
    /// The usage text: every entry's line, then the options.
    static std::string usage();

    ShotModes() = delete;
};
