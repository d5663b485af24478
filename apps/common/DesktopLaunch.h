#pragma once

#include "engine/core/Size.h"

#include <optional>
#include <string>

namespace engine {
class Services;
} // namespace engine

/// What every desktop program of the game does around the engine: find the asset pack, read a frame
/// size from the command line, point the engine's asset lookups at the pack, and tear the engine's
/// singletons down before the program exits.
class DesktopLaunch {
public:
    /// The asset folder: $PELLAMOR_ASSET_DIR when set, else the pack the build made (else ".").
    static std::string assetFolder();

    /// A "WIDTHxHEIGHT" frame size in pixels, each side 1 to 8192; nothing when the text is not one.
    static std::optional<engine::Size> parseSize(const std::string& text);

    /// Adds the asset folder to the services' search paths and resolves widget assets through them.
    static void useAssets(engine::Services& services, const std::string& folder);

    /// Drops the status panel, the player profile and the Director (the running scene leaves the stage) and
    /// the asset lookup, so nothing outlives the program's main function.
    static void tearDown();

    DesktopLaunch() = delete;
};
