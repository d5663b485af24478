#pragma once

#include "engine/core/Scene.h"

namespace engine {
class RandomSource;
}

/// One screen showing every kind of widget the engine draws: pictures and sheet frames (flipped,
/// turned, tinted, faded), 9-slice panels, outlined and shadowed labels, buttons, a progress bar and a
/// radial one, a list, a page view, an edit box, particles and the missing-picture placeholder. Laid out
/// on the 1136 x 640 design resolution.
class GalleryScene {
public:
    /// Builds the gallery (the round and popup sheets must be loaded first for the frames to show).
    static engine::RefPtr<engine::Scene> create(engine::RandomSource& random);
};
