#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>

/// The lobby's offers as pictures, over the lobby of a level 12 guest with two "More Games" buttons:
/// "event" (the
/// sample event with its two buy buttons), "promotion" (a promotion popup) and "connect" (the
/// "Connect to Facebook" popup of a guest). The event and promotion pictures are put into the
/// writable directory as a login would have downloaded them. Needs the Director's services (with a
/// writable directory of the shot's own) and the launch sheets.
class OffersShot {
public:
    /// The scene to render; null if a part could not be built.
    static engine::RefPtr<engine::Scene> create(const std::string& mode);

    OffersShot() = delete;
};
