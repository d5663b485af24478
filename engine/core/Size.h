#pragma once

namespace engine {

/// A width and a height in design points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float width, float height)
        : width(width)
        , height(height)
    {
    }

    constexpr Size operator*(float s) const { return { width * s, height * s }; }
    constexpr bool operator==(const Size& o) const = default;
};

} // namespace engine
