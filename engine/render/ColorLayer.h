#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgba.h"

namespace engine {

/// A rectangle of one colour (dim layers behind popups, panels, the round summary). Its colour and
/// opacity are the node's own, so fades and tints act on it; the lower-left corner is its origin.
class ColorLayer : public Node {
public:
    /// A layer of this colour (alpha becomes the opacity) covering the design resolution.
    static RefPtr<ColorLayer> create(Rgba color);
    /// A layer of this colour and size.
    static RefPtr<ColorLayer> create(Rgba color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    ColorLayer() = default;
};

} // namespace engine
