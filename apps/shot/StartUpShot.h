#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>

namespace engine {
class ScriptedHttpTransport;
}

/// The start-up as pictures: "loading" (the artwork with the cloud risen while the server check is on
/// the way), "login" (the Facebook and guest buttons) and "reward" (a guest logged in and offered the
/// start-up reward). The shot answers the game's requests itself through `transport`; needs the
/// Director's services and the launch sheets.
class StartUpShot {
public:
    /// The loading scene, answered as far as the mode shows; null if it could not be built.
    static engine::RefPtr<engine::Scene> create(
        const std::string& mode, engine::ScriptedHttpTransport& transport);

    /// Runs once the scene is on the stage (the reward offer logs a guest in).
    static void afterFirstFrame(const std::string& mode, engine::Scene& scene);

    /// How long the scene runs before the picture is taken, in seconds.
    static double settleSeconds(const std::string& mode);

    StartUpShot() = delete;
};
