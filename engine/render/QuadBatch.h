#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Rect.h"
#include "engine/core/Rgba.h"
#include "engine/render/TexturedVertex.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class Renderer;
class Texture;
class TextureRenderer;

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
/// the nine pieces of a 9-slice, a clipped progress bar, a cloud of particles. Up to nine quads live
/// in the batch itself, so the widgets drawn every frame allocate nothing; larger batches (particles)
/// spill to the heap.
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
    bool empty() const { return indexCount_ == 0; }

    /// Draws what was added (nothing on renderers that cannot draw pictures) and empties the batch.
    void draw(Renderer& renderer);
    /// Draws what was added into a renderer known to draw pictures and empties the batch.
    void draw(TextureRenderer& renderer);

    /// The quads kept inside the batch before it spills to the heap.
    static constexpr std::size_t kInlineQuads = 9;

private:
    void pushVertex(const TexturedVertex& vertex);
    void pushIndex(int index);
    std::span<const TexturedVertex> vertices() const;
    std::span<const int> indices() const;
    void clear();

    const Texture* texture_;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    bool spilled_ = false;
    std::array<TexturedVertex, kInlineQuads * 4> inlineVertices_;
    std::array<int, kInlineQuads * 6> inlineIndices_;
    std::vector<TexturedVertex> heapVertices_;
    std::vector<int> heapIndices_;
};

} // namespace engine
