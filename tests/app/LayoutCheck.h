#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rect.h"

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
engine::Rect worldBox(const engine::Node& node);

} // namespace screentest
