#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Rect.h"
#include "engine/core/Rgba.h"
#include "engine/core/Size.h"

namespace engine {

class TextureRenderer;

/// What the node tree draws against. The Director calls beginFrame, visits the running scene (each node's
/// draw hook receives its node-to-world transform in design points) and calls endFrame. The SDL renderer
/// implements it for windows and off-screen pictures; NullRenderer draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame: `frameSize` is the target size in pixels, `designToFrame` maps design points to
    /// pixels.
    virtual void beginFrame(const Size& frameSize, const AffineTransform& designToFrame) = 0;

    /// Ends the frame (presents it or keeps it for a screenshot).
    virtual void endFrame() = 0;

    /// Fills `rect` (in node space) mapped by `nodeToWorld` with one colour (colour layers, fades).
    virtual void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba color) = 0;

    /// This renderer as one that draws pictures, or null when it draws none (widgets then skip their
    /// drawing work entirely). Known from the renderer's type, so asking costs one call.
    virtual TextureRenderer* textureRenderer() { return nullptr; }
};

} // namespace engine
