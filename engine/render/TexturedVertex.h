#pragma once

#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"

namespace engine {

/// A corner of a drawn triangle: where it lands in world (design) points, which point of the texture it
/// shows (0..1, origin at the picture's top-left corner) and the colour the texture is multiplied by.
struct TexturedVertex {
    Vec2 position;
    Vec2 texCoord;
    Rgba color;
};

} // namespace engine
