#include "engine/core/CullingNode.h"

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
    for (; i < children.size(); ++i) {
        if (showsChild(*children[i])) {
            children[i]->visit(renderer, toWorld);
        }
    }
}

} // namespace engine
