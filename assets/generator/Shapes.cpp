/*
 * Turns a layer and a rectangle size into a function from a point to a distance and a gradient
 * value. fieldFor chooses by shape name, and the corners, cell sizes and similar values are worked
 * out once and captured by value, so a field does not depend on the layer staying alive. Points
 * are relative to the rectangle's centre, with y growing downward.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen::shapes {

namespace {

struct Point {
    float x;
    float y;
};

float roundRect(float x, float y, float w, float h, float r)
{
    // A radius above half the shorter side would turn the inner box negative.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    // Taking absolute values folds the four corners into one. For a 20 x 20 box with radius 5, the
    // point (9, 0) gives qx = 4 and qy = -5, so the result is 4 - 5 = -1: one pixel inside.
    const float qx = std::fabs(x) - (w / 2 - r);
    const float qy = std::fabs(y) - (h / 2 - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Close to the true distance for near-round ellipses, which is all the pictures need.
float ellipse(float x, float y, float rx, float ry)
{
    const float k = std::hypot(x / rx, y / ry);
    return (k - 1.0f) * std::min(rx, ry);
}

// Needs at least one corner. Distances stay squared until the end, and the sign flips at each edge
// crossed on one side of the point, so concave outlines and either winding work.
float polygon(const std::vector<Point>& v, float px, float py)
{
    float best = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = px - v[i].x, wy = py - v[i].y;
        // Clamping the projection to the edge makes points beyond its ends measure to the corner.
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        best = std::min(best, bx * bx + by * by);
        const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(best);
}

std::vector<Point> starPoints(int points, float inner, float w, float h)
{
    std::vector<Point> v;
    // Outer and inner corners alternate, so a five-pointed star has ten, starting with an outer
    // one at the top.
    const int n = std::clamp(points, 3, 64) * 2;
    for (int i = 0; i < n; ++i) {
        const float angle = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * 2 * i / n;
        const float k = i % 2 == 0 ? 1.0f : std::clamp(inner, 0.05f, 1.0f);
        v.push_back({ std::cos(angle) * w / 2 * k, std::sin(angle) * h / 2 * k });
    }
    return v;
}

std::vector<Point> trianglePoints(const std::string& direction, float w, float h)
{
    const float x = w / 2, y = h / 2;
    if (direction == "down") {
        return { { -x, -y }, { x, -y }, { 0, y } };
    }
    if (direction == "left") {
        return { { x, -y }, { x, y }, { -x, 0 } };
    }
    if (direction == "right") {
        return { { -x, -y }, { x, 0 }, { -x, y } };
    }
    // Any other direction, including an empty one, points up.
    return { { 0, -y }, { x, y }, { -x, y } };
}

float shadeOf(float y, float h)
{
    return std::clamp(y / h + 0.5f, 0.0f, 1.0f);
}

Field gridField(const Layer& l, float w, float h)
{
    const int cols = std::max(l.cols, 1), rows = std::max(l.rows, 1);
    // Gaps lie only between cells: a width of 100 with 3 columns and a gap of 5 gives cells of
    // (100 - 10) / 3 = 30.
    const float cw = (w - l.gap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    const float ch = (h - l.gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    return [=](float x, float y) {
        const float gx = x + w / 2, gy = y + h / 2;
        // Clamping assigns points just outside the grid to the nearest edge cell. A point in a gap
        // belongs to the cell before it.
        const float col = std::clamp(std::floor(gx / (cw + l.gap)), 0.0f, static_cast<float>(cols - 1));
        const float row = std::clamp(std::floor(gy / (ch + l.gap)), 0.0f, static_cast<float>(rows - 1));
        const float lx = gx - col * (cw + l.gap) - cw / 2, ly = gy - row * (ch + l.gap) - ch / 2;
        return Sample { roundRect(lx, ly, cw, ch, l.radius), shadeOf(ly, ch) };
    };
}

Field raysField(const Layer& l, float w, float h)
{
    const float sector = std::numbers::pi_v<float> * 2 / static_cast<float>(std::max(l.count, 2));
    const float reach = std::min(w, h) / 2;
    return [=](float x, float y) {
        const float r = std::hypot(x, y);
        // The angle is counted in sectors from the top, so a phase of 1 turns the rays by one
        // sector and gives the same picture.
        const float turns = (std::atan2(y, x) + std::numbers::pi_v<float> / 2) / sector - l.phase;
        const float local = (turns - std::floor(turns) - 0.5f) * sector;
        // A ray fills the middle half of its sector; the angle times the radius turns its edge
        // distance into pixels. The maximum cuts the rays off at the circle of radius reach.
        const float d = std::max((std::fabs(local) - sector / 4) * r, r - reach);
        return Sample { d, std::clamp(r / reach, 0.0f, 1.0f) };
    };
}

Field personField(float w, float h)
{
    const float headR = std::min(w * 0.28f, h * 0.24f);
    const float headY = -h / 2 + headR;
    const float bodyH = h * 0.44f, bodyW = w * 0.92f;
    const float bodyY = h / 2 - bodyH / 2;
    return [=](float x, float y) {
        const float head = std::hypot(x, y - headY) - headR;
        const float body = roundRect(x, y - bodyY, bodyW, bodyH, bodyW * 0.4f);
        // The smaller distance joins head and body. In a 100 x 100 box the head spans y -50 to -2
        // and the body 6 to 50.
        return Sample { std::min(head, body), shadeOf(y, h) };
    };
}

} // namespace

Field fieldFor(const Layer& l, float w, float h)
{
    if (l.shape == "rect") {
        return [=](float x, float y) {
            return Sample { roundRect(x, y, w, h, 0), shadeOf(y, h) };
        };
    }
    if (l.shape == "roundrect") {
        return [=](float x, float y) {
            return Sample { roundRect(x, y, w, h, l.radius), shadeOf(y, h) };
        };
    }
    if (l.shape == "circle" || l.shape == "ball") {
        return [=](float x, float y) {
            return Sample { ellipse(x, y, w / 2, h / 2), shadeOf(y, h) };
        };
    }
    if (l.shape == "star" || l.shape == "triangle") {
        const std::vector<Point> v
            = l.shape == "star" ? starPoints(l.points, l.inner, w, h) : trianglePoints(l.direction, w, h);
        return [=](float x, float y) {
            return Sample { polygon(v, x, y), shadeOf(y, h) };
        };
    }
    if (l.shape == "grid") {
        return gridField(l, w, h);
    }
    if (l.shape == "rays") {
        return raysField(l, w, h);
    }
    if (l.shape == "person") {
        return personField(w, h);
    }
    return {};
}

// A name added here also needs a branch in fieldFor, or separate handling in the painter, because
// fieldFor otherwise returns an empty function.
bool isKnownShape(const std::string& name)
{
    static const char* const kShapes[] = { "rect", "roundrect", "circle", "ball", "star", "triangle", "grid",
        "rays", "person", "spinner", "text", "none" };
    return std::find(std::begin(kShapes), std::end(kShapes), name) != std::end(kShapes);
}

} // namespace assetgen::shapes
