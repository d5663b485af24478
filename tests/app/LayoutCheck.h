#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rect.h"

#include <algorithm>
#include <string>
#include <vector>

namespace screentest {

/// A text a player could not read: where it is, what it says and what is wrong with it.
struct LayoutFault {
    std::string path; // the label's names from the screen down
    std::string text;
    std::string problem;
};

/// Walks a drawn screen and reports every visible label that a player would see cut or hidden:
/// - its box leaves its panel (the nearest 9-slice or button above it) or, with no panel, the window;
/// - a picture drawn after it in the same layer (the screen, one popup or one modal dialog) covers a
/// twentieth of its
///   box or more (a box is little taller than its letters);
/// - it wraps into more lines than its box holds.
/// Labels scrolled out of a scroll view, hidden or faded out are passed over. `slack` is how far, in
/// design points, a box may reach past its panel (outlines and rounding).
std::vector<LayoutFault> findLayoutFaults(
    const engine::Node& root, const engine::Rect& window, float slack = 2);

/// One line per fault, for a test's failure message.
std::string describe(const std::vector<LayoutFault>& faults);

/// A node's content rectangle in world points.
inline engine::Rect worldBox(const engine::Node& node)
{
    const engine::Size size = node.getContentSize();
    const engine::Vec2 corners[] = { node.localToWorld(engine::Vec2(0, 0)),
        node.localToWorld(engine::Vec2(size.width, 0)), node.localToWorld(engine::Vec2(0, size.height)),
        node.localToWorld(engine::Vec2(size.width, size.height)) };
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace screentest
