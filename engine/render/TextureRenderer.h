#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturedVertex.h"

#include <span>

namespace engine {

class Texture;

/// A renderer that can draw pictures: the widgets' drawing calls beyond colour fills. Widgets ask for it
/// with from(); renderers that only count fills (NullRenderer) are not one, and the widgets then draw
/// nothing, which keeps headless layout tests free of any drawing.
class TextureRenderer : public Renderer {
public:
    /// The renderer as a TextureRenderer, or null when it cannot draw pictures.
    static TextureRenderer* from(Renderer& renderer) { return renderer.textureRenderer(); }

    TextureRenderer* textureRenderer() override { return this; }

    /// Draws indexed triangles in world points; a null texture fills them with the vertex colours.
    virtual void drawTriangles(
        const Texture* texture, std::span<const TexturedVertex> vertices, std::span<const int> indices)
    {
        (void)texture;
        (void)vertices;
        (void)indices;
    }

    /// Restricts drawing to a world rectangle until the matching popClip; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) { (void)worldRect; }

    /// Ends the innermost clip.
    virtual void popClip() { }

    /// Frame pixels per design point, so text can be drawn sharp on large screens.
    virtual float pixelsPerPoint() const { return 1.0f; }

    /// Between these, drawing draws nothing: it makes ready what the same drawing in a frame would
    /// need (a picture's upload, its parts prepared for the target), so that a node shown later for
    /// the first time allocates nothing in that frame. `designToFrame` is the frame's mapping.
    virtual void beginPreparing(const AffineTransform& designToFrame) { (void)designToFrame; }
    virtual void endPreparing() { }
};

} // namespace engine
