#include "LayoutCheck.h"

#include "engine/render/ColorLayer.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace screentest {

namespace {

constexpr std::uint8_t kSeenOpacity = 16; // fainter than this a node does not count as seen
constexpr float kCoverShare = 0.05f; // a picture over this share of a text's box reaches its letters

bool seen(const engine::Node& node)
{
    return node.isVisibleInTree() && node.getEffectiveOpacity() >= kSeenOpacity
        && node.getContentSize().width > 0 && node.getContentSize().height > 0;
}

bool isPicture(const engine::Node& node)
{
    return dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSliceSprite*>(&node)
        || dynamic_cast<const engine::Button*>(&node) || dynamic_cast<const engine::ProgressBar*>(&node);
}

bool isPanel(const engine::Node& node)
{
    return dynamic_cast<const engine::NineSliceSprite*>(&node) || dynamic_cast<const engine::Button*>(&node)
        || dynamic_cast<const engine::Sprite*>(&node);
}

float area(const engine::Rect& r)
{
    return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height);
}

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack)
{
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack
        && inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string pathOf(const engine::Node& node)
{
    std::string path;
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        const std::string part = n->getName().empty() ? "?" : n->getName();
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::string nameOf(const engine::Node& node)
{
    return node.getName().empty() ? "(unnamed)" : node.getName();
}

// The part of the world a scroll view above the node lets show, if any.
const engine::ScrollView* scrollAbove(const engine::Node& node)
{
    for (const engine::Node* n = node.getParent(); n; n = n->getParent()) {
        if (auto* view = dynamic_cast<const engine::ScrollView*>(n)) {
            return view;
        }
    }
    return nullptr;
}

const engine::Node* panelAbove(const engine::Node& node)
{
    for (const engine::Node* n = node.getParent(); n; n = n->getParent()) {
        if (isPanel(*n) && seen(*n)) {
            return n;
        }
        if (dynamic_cast<const engine::ScrollView*>(n)) {
            return n; // the view is the frame of what scrolls in it
        }
    }
    return nullptr;
}

// A node in the order the screen draws it, with the layer (screen or popup) it belongs to.
struct Drawn {
    const engine::Node* node;
    const engine::Node* layer;
};

bool within(const engine::Node& node, const engine::Node& ancestor)
{
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        if (n == &ancestor) {
            return true;
        }
    }
    return false;
}

// A node made modal takes every touch while it shows: a dialog over the screen (the lobby's tutorial
// offer, a banner). Widgets that claim their own touches (buttons, scroll views, edit boxes) are not.
bool isModal(const engine::Node& node)
{
    if (dynamic_cast<const engine::Button*>(&node) || dynamic_cast<const engine::ScrollView*>(&node)
        || dynamic_cast<const engine::EditBox*>(&node)) {
        return false;
    }
    const auto& listeners = node.getTouchListeners();
    return std::any_of(listeners.begin(), listeners.end(), [](const auto& l) { return l->isSwallowing(); });
}

// Children below z 0, then the node, then the other children: the drawing order. A colour layer (a
// screen, a popup's dim layer) or a modal node starts a layer of its own: a dialog covering the
// screen's texts is no fault of the screen.
void collect(const engine::Node& node, const engine::Node* layer, std::vector<Drawn>& order)
{
    if (!node.isVisible()) {
        return;
    }
    if (dynamic_cast<const engine::ColorLayer*>(&node) || isModal(node)) {
        layer = &node;
    }
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        collect(*children[i], layer, order);
    }
    order.push_back({ &node, layer });
    for (; i < children.size(); ++i) {
        collect(*children[i], layer, order);
    }
}

void checkLabel(const std::vector<Drawn>& order, std::size_t at, const engine::Rect& window, float slack,
    std::vector<LayoutFault>& faults)
{
    const auto& label = static_cast<const engine::Label&>(*order[at].node);
    const engine::Rect box = worldBox(label);
    if (const engine::ScrollView* view = scrollAbove(label);
        view && area(intersection(box, worldBox(*view))) <= 0) {
        return; // scrolled out of view
    }
    auto fault = [&](const std::string& problem) {
        faults.push_back({ pathOf(label), label.getText(), problem });
    };
    if (const engine::Node* panel = panelAbove(label)) {
        if (!inside(box, worldBox(*panel), slack)) {
            fault("leaves its panel " + nameOf(*panel));
        }
    } else if (!inside(box, window, slack)) {
        fault("leaves the window");
    }
    for (std::size_t later = at + 1; later < order.size(); ++later) {
        const engine::Node& other = *order[later].node;
        if (order[later].layer == order[at].layer && isPicture(other) && seen(other) && !within(other, label)
            && !within(label, other) && area(intersection(box, worldBox(other))) >= kCoverShare * area(box)) {
            fault("lies under the picture " + nameOf(other));
        }
    }
    const engine::Size limit = label.getBox();
    if (limit.height > 0 && label.lineCount() > 0
        && label.lineHeight() * static_cast<float>(label.lineCount()) > limit.height + slack) {
        fault("needs more lines than its box holds");
    }
}

} // namespace


std::vector<LayoutFault> findLayoutFaults(const engine::Node& root, const engine::Rect& window, float slack)
{
    std::vector<Drawn> order;
    collect(root, nullptr, order);
    std::vector<LayoutFault> faults;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* label = dynamic_cast<const engine::Label*>(order[i].node);
        if (label && seen(*label) && !label->getText().empty()) {
            checkLabel(order, i, window, slack, faults);
        }
    }
    return faults;
}

std::string describe(const std::vector<LayoutFault>& faults)
{
    std::ostringstream out;
    for (const LayoutFault& f : faults) {
        out << "  \"" << f.text << "\" (" << f.path << ") " << f.problem << "\n";
    }
    return out.str();
}

} // namespace screentest
