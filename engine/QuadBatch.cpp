/*
 * Gathers triangles in world points into one vertex list and one index list, then hands both to
 * the renderer in a single call. addQuad and addTriangle only append, so shapes are passed on in
 * the order they were added, and draw empties the lists for the next round.
 */
#include "engine/QuadBatch.h"

#include "engine/Texture.h"
#include "engine/TextureRenderer.h"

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
    // Without a texture the divisor is 1, which keeps the divisions below valid.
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
    // Flips come after the rotation and swap corners of the picture as shown, so flipX mirrors
    // left and right on screen even for a rotated source.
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

    // Indices count from the vertices already held: a second quad starts at 4 and adds 4, 5, 6, 4,
    // 6, 7.
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({ nodeToWorld.apply(corners[i]), uv[i], color });
    }
    for (int offset : { 0, 1, 2, 0, 2, 3 }) {
        indices_.push_back(base + offset);
    }
}

void QuadBatch::addTriangle(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c)
{
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    indices_.insert(indices_.end(), { base, base + 1, base + 2 });
}

void QuadBatch::draw(Renderer& renderer)
{
    if (TextureRenderer* target = TextureRenderer::from(renderer); target && !indices_.empty()) {
        target->drawTriangles(texture_, vertices_, indices_);
    }
    // Emptied even when nothing could be drawn, so old shapes never pile up.
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
