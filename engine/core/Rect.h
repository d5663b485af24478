#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: lower-left origin and size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr Rect(Vec2 origin, Size size)
        : origin(origin)
        , size(size)
    {
    }

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    /// True when the point lies inside or on the border.
    constexpr bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }

    /// True when the two rectangles share any area or border.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY()
            || r.getMaxY() < getMinY());
    }

    /// Smallest rectangle holding both.
    Rect unionWith(const Rect& r) const
    {
        float minX = std::min(getMinX(), r.getMinX());
        float minY = std::min(getMinY(), r.getMinY());
        return { minX, minY, std::max(getMaxX(), r.getMaxX()) - minX,
            std::max(getMaxY(), r.getMaxY()) - minY };
    }

    constexpr bool operator==(const Rect& o) const = default;
};

} // namespace engine
