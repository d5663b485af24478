#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>

namespace engine {
class ScriptedHttpTransport;
}

/// The card selection as pictures: "cards" (the four card choices of the first hotel) and
/// "countdown" (four cards bought, the server's answer in, the countdown banner running). The shot
/// answers the purchase itself through `transport`.
class CardSelectShot {
public:
    /// The card selection of the first hotel; null if it could not be built.
    static engine::RefPtr<engine::Scene> create(const std::string& mode, engine::ScriptedHttpTransport& transport);

    /// Runs once the scene is on the stage ("countdown" buys four cards).
    static void afterFirstFrame(const std::string& mode, engine::Scene& scene);

    /// How long the scene runs before the picture is taken, in seconds.
    static double settleSeconds(const std::string& mode);

    CardSelectShot() = delete;
};
