/*
 * Draws part of a sprite's frame, sized by a percentage. The sprite is not added as a child; it
 * only supplies the frame and the content size. A bar becomes one quad whose source is cut to
 * match, while a radial sweep becomes a fan of triangles around the centre. The frame is read at
 * each draw, so a new frame on the sprite shows without another call here.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Where a ray from the centre, `degrees` clockwise from straight up, leaves a w x h rectangle.
Vec2 boundaryPoint(float degrees, float w, float h)
{
    float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    float dx = std::sin(rad);
    float dy = std::cos(rad);
    // A ray parallel to a side never meets it; the huge distance avoids a division by zero and
    // lets the other axis win.
    float tx = std::fabs(dx) > 1e-6f ? (w / 2) / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (h / 2) / std::fabs(dy) : 1e9f;
    // The nearer side is where the ray leaves: at 90 degrees in a 100 x 40 rectangle t is 50,
    // giving the point (100, 20).
    float t = std::min(tx, ty);
    return { w / 2 + dx * t, h / 2 + dy * t };
}

} // namespace

RefPtr<ProgressBar> ProgressBar::createFromFile(const std::string& path)
{
    return create(Sprite::createFromFile(path));
}

RefPtr<ProgressBar> ProgressBar::createFromFrameName(const std::string& name)
{
    return create(Sprite::createFromFrameName(name));
}

RefPtr<ProgressBar> ProgressBar::create(const RefPtr<Sprite>& sprite)
{
    RefPtr<ProgressBar> bar(new ProgressBar());
    if (!sprite || !bar->init()) {
        return nullptr;
    }
    bar->setAnchor(Vec2(0.5f, 0.5f));
    bar->setPicture(sprite);
    return bar;
}

void ProgressBar::setPicture(const RefPtr<Sprite>& sprite)
{
    sprite_ = sprite;
    // The size is read once here, so a later frame change on the sprite does not resize the bar.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage)
{
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressBar::visibleRect() const
{
    Size size = getContentSize();
    float p = percentage_ / 100.0f;
    switch (barOrigin_) {
    case BarOrigin::Left:
        return { 0, 0, size.width * p, size.height };
    case BarOrigin::Right:
        // A bar 200 wide at 25 % starts at x 150 and is 50 wide, so its right edge stays fixed.
        return { size.width * (1 - p), 0, size.width * p, size.height };
    case BarOrigin::Bottom:
        return { 0, 0, size.width, size.height * p };
    case BarOrigin::Top:
        break;
    }
    return { 0, size.height * (1 - p), size.width, size.height * p };
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
    const Rgb& effectiveColor)
{
    const SheetFrame* frame = sprite_ ? sprite_->getFrame().get() : nullptr;
    if (!frame || !frame->getTexture() || percentage_ <= 0) {
        return;
    }
    Rgba color(effectiveColor, effectiveOpacity);
    if (kind_ == Kind::Radial) {
        drawRadial(renderer, nodeToWorld, color);
        return;
    }
    // The source is cut in the same proportion as the visible part (upright picture, y down in the source).
    Size size = getContentSize();
    Rect part = visibleRect();
    const Rect& src = frame->getRect();
    // Source units per point of the node; a zero size gives 0 instead of a division by zero.
    float fx = size.width > 0 ? src.size.width / size.width : 0;
    float fy = size.height > 0 ? src.size.height / size.height : 0;
    // The upper edge of the part decides the source's first row: for the bottom 10 of 40 points,
    // the cut starts 30 points' worth down.
    Rect source(src.origin.x + part.origin.x * fx, src.origin.y + (size.height - part.getMaxY()) * fy,
        part.size.width * fx, part.size.height * fy);
    QuadBatch batch(frame->getTexture().get());
    batch.addQuad(nodeToWorld, part, source, color);
    batch.draw(renderer);
}

void ProgressBar::drawRadial(Renderer& renderer, const AffineTransform& nodeToWorld, Rgba color)
{
    // Dereferenced unchecked, because draw has already made sure of the frame and its texture.
    const SheetFrame& frame = *sprite_->getFrame();
    const Texture& texture = *frame.getTexture();
    Size size = getContentSize();
    const Rect& src = frame.getRect();
    auto vertex = [&](Vec2 p) {
        float u
            = (src.origin.x + p.x / size.width * src.size.width) / static_cast<float>(texture.pixelWidth());
        float v = (src.origin.y + (1 - p.y / size.height) * src.size.height)
            / static_cast<float>(texture.pixelHeight());
        return TexturedVertex { nodeToWorld.apply(p), Vec2(u, v), color };
    };
    // Sweep angles: the start, every corner passed, and the end.
    float sweep = percentage_ * 3.6f;
    // Angle from straight up to the top-right corner: 45 for a square, about 63.4 for 200 x 100.
    // The other corners follow by symmetry, in ascending order.
    float corner = std::atan2(size.width, size.height) * 180.0f / std::numbers::pi_v<float>;
    std::vector<float> angles { 0 };
    // Without the corners a triangle's outer edge would cut straight across them. A square at 50 %
    // sweeps 180 degrees and gets the angles 0, 45, 135 and 180, hence three triangles.
    for (float c : { corner, 180 - corner, 180 + corner, 360 - corner }) {
        if (c < sweep) {
            angles.push_back(c);
        }
    }
    angles.push_back(sweep);
    QuadBatch batch(&texture);
    TexturedVertex centre = vertex(Vec2(size.width / 2, size.height / 2));
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        batch.addTriangle(centre, vertex(boundaryPoint(angles[i], size.width, size.height)),
            vertex(boundaryPoint(angles[i + 1], size.width, size.height)));
    }
    batch.draw(renderer);
}

} // namespace engine
