#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// The transform that changes nothing.
    static constexpr AffineTransform identity() { return {}; }
    /// A pure translation.
    static AffineTransform translation(float x, float y);
    /// A pure scale about the origin.
    static AffineTransform scaling(float sx, float sy);
    /// A clockwise rotation about the origin, in degrees (y grows upwards).
    static AffineTransform rotationClockwise(float degrees);

    /// Applies this transform after `inner`: (this * inner)(p) = this(inner(p)).
    AffineTransform operator*(const AffineTransform& t) const
    {
        return { a * t.a + c * t.b, b * t.a + d * t.b, a * t.c + c * t.d, b * t.c + d * t.d,
            a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty };
    }

    /// Maps a point.
    Vec2 apply(const Vec2& p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    /// Maps a rectangle and returns the axis-aligned box around the result.
    Rect apply(const Rect& r) const;
    /// The inverse transform (identity when the transform cannot be inverted).
    AffineTransform inverse() const;

    bool operator==(const AffineTransform& o) const = default;
};

} // namespace engine
