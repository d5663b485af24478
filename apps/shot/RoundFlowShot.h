#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>

namespace engine {
class ScriptedHttpTransport;
}

/// The popups around a round as pictures, each over a round background with a sample player:
/// "summary" (three bingos, second place), "rewards" (after "Open All" with three chests),
/// "levelup" (level 4 to 5 with its bonus) and "collection" (the award of the last missing piece,
/// stamped). Needs the Director's services, whose HTTP client sends through `transport`, and the launch
/// sheets.
class RoundFlowShot {
public:
    /// The scene to render; null if a part could not be built.
    static engine::RefPtr<engine::Scene> create(
        const std::string& mode, engine::ScriptedHttpTransport& transport);

    /// How long the scene runs before the picture is taken, in seconds.
    static double settleSeconds(const std::string& mode);

    RoundFlowShot() = delete;
};
