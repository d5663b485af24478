/*
 * Builds one indexed triangle list from quads and triangles and hands it to the renderer in a
 * single call. The add methods append vertices and indices through pushVertex() and pushIndex(),
 * which store them in the inline arrays until one is full and on the heap afterwards. One flag
 * tells where both lists live, so they must move together. Drawing empties the batch, which can
 * then be filled again for the same texture.
 */
#include "engine/render/QuadBatch.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureRenderer.h"

#include <array>
#include <utility>

namespace engine {

QuadBatch::QuadBatch(const Texture* texture)
    : texture_(texture)
{
}

void QuadBatch::addQuad(const AffineTransform& nodeToWorld, const Rect& dest, const Rect& source, Rgba color,
    QuadOrientation orientation)
{
    // Without a texture the divisor is 1, which avoids a division by zero. With a 256-pixel-wide
    // texture, a source from x = 64 to 128 gives u from 0.25 to 0.5.
    float tw = texture_ ? static_cast<float>(texture_->pixelWidth()) : 1.0f;
    float th = texture_ ? static_cast<float>(texture_->pixelHeight()) : 1.0f;
    float u0 = source.getMinX() / tw;
    float u1 = source.getMaxX() / tw;
    float v0 = source.getMinY() / th;
    float v1 = source.getMaxY() / th;

    // Texture corners of the picture as shown: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> uv { Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0), Vec2(u0, v0) };
    if (orientation.rotated) {
        // Turned clockwise in the atlas: the picture's top-left sits at the atlas rectangle's top-right.
        uv = { Vec2(u0, v0), Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0) };
    }
    // Flips come after the rotation, so they mirror the picture as shown and not as stored in the
    // atlas.
    if (orientation.flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (orientation.flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    std::array<Vec2, 4> corners { Vec2(dest.getMinX(), dest.getMinY()), Vec2(dest.getMaxX(), dest.getMinY()),
        Vec2(dest.getMaxX(), dest.getMaxY()), Vec2(dest.getMinX(), dest.getMaxY()) };

    // Taken before the pushes, since they advance vertexCount_. For a second quad the base is 4
    // and the indices become 4, 5, 6, 4, 6, 7.
    int base = static_cast<int>(vertexCount_);
    for (int i = 0; i < 4; ++i) {
        pushVertex({ nodeToWorld.apply(corners[i]), uv[i], color });
    }
    for (int offset : { 0, 1, 2, 0, 2, 3 }) {
        pushIndex(base + offset);
    }
}

void QuadBatch::addTriangle(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c)
{
    int base = static_cast<int>(vertexCount_);
    pushVertex(a);
    pushVertex(b);
    pushVertex(c);
    for (int offset : { 0, 1, 2 }) {
        pushIndex(base + offset);
    }
}

void QuadBatch::draw(Renderer& renderer)
{
    if (TextureRenderer* target = renderer.textureRenderer()) {
        draw(*target);
    }
    // Empties the batch even when the renderer draws no pictures, so undrawn quads do not pile up
    // into the next use.
    clear();
}

void QuadBatch::draw(TextureRenderer& renderer)
{
    if (indexCount_ > 0) {
        renderer.drawTriangles(texture_, vertices(), indices());
    }
    clear();
}

// The inline arrays fill first; the first vertex or index past them moves both lists to the heap.
void QuadBatch::pushVertex(const TexturedVertex& vertex)
{
    // The inline array holds 36 vertices, so the first corner of a tenth quad triggers the move.
    // The indices are copied too, because indices() reads the heap as soon as the flag is set.
    if (!spilled_ && vertexCount_ == inlineVertices_.size()) {
        spilled_ = true;
        heapVertices_.assign(inlineVertices_.begin(), inlineVertices_.begin() + vertexCount_);
        heapIndices_.assign(inlineIndices_.begin(), inlineIndices_.begin() + indexCount_);
    }
    if (spilled_) {
        heapVertices_.push_back(vertex);
    } else {
        inlineVertices_[vertexCount_] = vertex;
    }
    ++vertexCount_;
}

void QuadBatch::pushIndex(int index)
{
    if (!spilled_ && indexCount_ == inlineIndices_.size()) {
        spilled_ = true;
        heapVertices_.assign(inlineVertices_.begin(), inlineVertices_.begin() + vertexCount_);
        heapIndices_.assign(inlineIndices_.begin(), inlineIndices_.begin() + indexCount_);
    }
    if (spilled_) {
        heapIndices_.push_back(index);
    } else {
        inlineIndices_[indexCount_] = index;
    }
    ++indexCount_;
}

std::span<const TexturedVertex> QuadBatch::vertices() const
{
    // The inline span is cut at the count, as the rest of the array holds unused or older entries.
    // Another push may invalidate a heap span, so use it at once.
    return spilled_ ? std::span<const TexturedVertex>(heapVertices_)
                    : std::span<const TexturedVertex>(inlineVertices_.data(), vertexCount_);
}

std::span<const int> QuadBatch::indices() const
{
    return spilled_ ? std::span<const int>(heapIndices_)
                    : std::span<const int>(inlineIndices_.data(), indexCount_);
}

// Resetting the flag sends the next batch back to the inline arrays, whose old contents the zero
// counts hide.
void QuadBatch::clear()
{
    vertexCount_ = 0;
    indexCount_ = 0;
    spilled_ = false;
    heapVertices_.clear();
    heapIndices_.clear();
}

} // namespace engine
