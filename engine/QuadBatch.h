#pragma once

#include "engine/AffineTransform.h"
#include "engine/Rect.h"
#include "engine/Rgba.h"
#include "engine/TexturedVertex.h"

#include <vector>

namespace engine {

class Renderer;
class Texture;

/// How a source rectangle sits in its texture.
struct QuadOrientation {
    /// Mirror left and right.
    bool flipX = false;
    /// Mirror top and bottom.
    bool flipY = false;
    /// The source rectangle holds the picture turned 90 degrees clockwise (packed sheets).
    bool rotated = false;
};

/// Collects rectangles of one picture (or plain colour) and draws them in one renderer call: sprites,
/// the nine pieces of a 9-slice, a clipped progress bar, a cloud of particles.
class QuadBatch {
public:
    /// A batch for this texture (null: colour fills).
    explicit QuadBatch(const Texture* texture);

    /// Adds `dest` (node space, mapped by `nodeToWorld`) showing `source`, a rectangle of texture pixels
    /// measured from the picture's top-left corner.
    void addQuad(const AffineTransform& nodeToWorld, const Rect& dest, const Rect& source, Rgba color,
        QuadOrientation orientation = {});

    /// Adds one triangle already in world points.
    void addTriangle(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c);

    /// True when nothing was added.
    bool empty() const { return indices_.empty(); }

    /// Draws what was added (nothing on renderers that cannot draw pictures) and empties the batch.
    void draw(Renderer& renderer);

private:
    const Texture* texture_;
    std::vector<TexturedVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
