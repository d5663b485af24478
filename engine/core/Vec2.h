/*
 * Small value type for 2D arithmetic, done component by component in float. The binary operators
 * return new values, while the compound ones change the left side and return it for chaining.
 */
#pragma once

namespace engine {

/// A point or a vector in 2D space (design points, y grows upwards).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y)
        : x(x)
        , y(y)
    {
    }

    constexpr Vec2 operator+(const Vec2& o) const { return { x + o.x, y + o.y }; }
    constexpr Vec2 operator-(const Vec2& o) const { return { x - o.x, y - o.y }; }
    constexpr Vec2 operator-() const { return { -x, -y }; }
    constexpr Vec2 operator*(float s) const { return { x * s, y * s }; }
    constexpr Vec2 operator/(float s) const { return { x / s, y / s }; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares both components exactly, with no tolerance, so results that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Vec2& o) const = default;
};

} // namespace engine
