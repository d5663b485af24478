#pragma once

#include "engine/core/Vec2.h"

namespace engine {

/// One finger on the screen, in world (design) coordinates with the origin at the lower left.
struct Touch {
    /// Identifies the finger for the length of the touch.
    int id = 0;
    /// Where the touch is now.
    Vec2 location;
    /// Where it was at the previous event.
    Vec2 previousLocation;
    /// Where it began.
    Vec2 startLocation;

    /// Movement since the previous event.
    Vec2 getDelta() const { return location - previousLocation; }
};

} // namespace engine
