/*
 * Draws a container's subtree while leaving out children that lie outside a visible rectangle. The
 * visit composes the world transform, draws children with negative z order, then the node itself,
 * then the rest. Without a rectangle each child passes the test; with one, boxes are compared in
 * the container's own space, and a stacked list takes a faster path that searches for its first
 * row in view.
 */
#include "engine/core/CullingNode.h"

#include <algorithm>

namespace engine {

RefPtr<CullingNode> CullingNode::create()
{
    RefPtr<CullingNode> node(new CullingNode());
    return node->init() ? node : nullptr;
}

void CullingNode::setVisibleRect(const Rect& rect)
{
    visible_ = rect;
    culling_ = true;
}

bool CullingNode::showsChild(const Node& child) const
{
    if (!culling_) {
        return true;
    }
    const Rect box = child.getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) {
        return true;
    }
    return box.intersectsRect(visible_);
}

void CullingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible()) {
        return;
    }
    const AffineTransform toWorld = parentToWorld * getLocalTransform();
    const auto& children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        if (showsChild(*children[i])) {
            children[i]->visit(renderer, toWorld);
        }
    }
    draw(renderer, toWorld, getEffectiveOpacity(), getEffectiveColor());
    if (culling_ && stackedDown_) {
        visitStackedRun(renderer, toWorld, i);
        return;
    }
    for (; i < children.size(); ++i) {
        if (showsChild(*children[i])) {
            children[i]->visit(renderer, toWorld);
        }
    }
}

void CullingNode::visitStackedRun(Renderer& renderer, const AffineTransform& toWorld, std::size_t from)
{
    // A list of a thousand rows is visited every frame: testing each row's box cost more than drawing
    // the few in view. The rows wholly above the view come first, then the run in view, then the rest.
    const auto& children = getChildren();
    const float top = visible_.getMaxY();
    const float bottom = visible_.getMinY();
    // The search needs rows ordered from top to bottom. With a view from 0 to 100 and rows
    // starting at 150, 110 and 70, it stops at 70, the first row not wholly above.
    auto first = std::partition_point(children.begin() + static_cast<std::ptrdiff_t>(from), children.end(),
        [top](const RefPtr<Node>& child) { return child->getBoundingBox().getMinY() > top; });
    for (auto it = first; it != children.end(); ++it) {
        const Rect box = (*it)->getBoundingBox();
        // Later rows lie lower still, so the first one wholly below the view ends the walk.
        if (box.getMaxY() < bottom) {
            break;
        }
        if (box.intersectsRect(visible_)) {
            (*it)->visit(renderer, toWorld);
        }
    }
}

} // namespace engine
