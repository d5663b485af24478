/*
 * Builds 2D affine transforms, maps rectangles through them and inverts them, with every result
 * listed in the order a, b, c, d, tx, ty.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::translation(float x, float y)
{
    return { 1, 0, 0, 1, x, y };
}

AffineTransform AffineTransform::scaling(float sx, float sy)
{
    return { sx, 0, 0, sy, 0, 0 };
}

AffineTransform AffineTransform::rotationClockwise(float degrees)
{
    // The sign is flipped because a positive angle here turns anticlockwise: 90 gives cs near 0
    // and sn = -1, so (1, 0) lands on (0, -1).
    double radians = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(radians));
    float sn = static_cast<float>(std::sin(radians));
    return { cs, sn, -sn, cs, 0, 0 };
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are mapped, since a rotation can make any of them the extreme one.
    Vec2 p[4] = { apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY())) };
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

AffineTransform AffineTransform::inverse() const
{
    float det = a * d - b * c;
    // Only an exact zero, such as scaling(0, 1) gives, takes this way out before the division.
    if (det == 0.0f) {
        return identity();
    }
    float inv = 1.0f / det;
    return { d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv };
}

} // namespace engine
