#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

/// The application frame as a picture: a plain screen with the player's status panel along its top
/// (a sample player record) and the standard connection alert over it, popped in. Needs the Director's
/// services and the launch sheets.
class FrameShot {
public:
    /// The scene to render; null if a part could not be built.
    static engine::RefPtr<engine::Scene> create();

    FrameShot() = delete;
};
