#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rect.h"

namespace engine {

/// A container that draws only the children that can be seen: a child whose bounding box lies wholly
/// outside the visible rectangle (in the container's own space) is not visited at all. Scroll, list
/// and page views hold their content in one, so a list of a thousand rows draws only the rows in view.
/// A child with an empty bounding box (a plain holder node) is always visited, since its drawn
/// descendants may reach anywhere.
class CullingNode : public Node {
public:
    static RefPtr<CullingNode> create();

    /// The part of the container that shows, in its own space; culling stays off until it is set.
    void setVisibleRect(const Rect& rect);
    /// Draws every child again.
    void clearVisibleRect() { culling_ = false; }
    /// Says that the children stand one under another in their order, each with a size (a vertical
    /// list): the ones in view are then one run, found by halving instead of testing every child.
    void setChildrenStackedDown(bool stacked) { stackedDown_ = stacked; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    CullingNode() = default;

private:
    bool showsChild(const Node& child) const;
    void visitStackedRun(Renderer& renderer, const AffineTransform& toWorld, std::size_t from);

    Rect visible_;
    bool culling_ = false;
    bool stackedDown_ = false;
};

} // namespace engine
