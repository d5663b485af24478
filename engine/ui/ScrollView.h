#pragma once

#include "engine/core/CullingNode.h"
#include "engine/core/Node.h"

#include <functional>

namespace engine {

/// A window onto a larger container that the player drags. The view clips what it holds to its
/// own rectangle; the container moves within its bounds, a little past them with bounce (springing back
/// when let go). Content goes into the container with addContent. Buttons inside hand a touch over to
/// the view once it turns into a drag, so the view scrolls wherever the finger starts.
class ScrollView : public Node {
public:
    /// Which ways the container moves.
    enum class Direction { Vertical, Horizontal, Both };

    /// A view of `viewSize` (the content size) scrolling in `direction`; its container starts as large as
    /// the view.
    static RefPtr<ScrollView> create(const Size& viewSize, Direction direction = Direction::Vertical);

    /// The moving container that holds the content (origin at its lower left).
    Node* getContainer() const { return container_.get(); }
    /// Adds a node to the container.
    void addContent(const RefPtr<Node>& node, int zOrder = 0);
    /// Sets the container size (never smaller than the view); the top-left stays in view.
    void setContainerSize(const Size& size);
    Size getContainerSize() const { return container_->getContentSize(); }
    /// Places the container's lower-left corner in view coordinates, unclamped.
    void setContainerPosition(const Vec2& position);
    Vec2 getContainerPosition() const { return container_->getPosition(); }
    /// The lowest container position in each axis (the container's far end shown).
    Vec2 minContainerPosition() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    /// Lets a drag go past the ends and spring back.
    void setBounces(bool enabled) { bounce_ = enabled; }
    bool bounces() const { return bounce_; }
    /// Whether the player can drag it.
    void setDraggable(bool enabled) { touchEnabled_ = enabled; }
    bool isDraggable() const { return touchEnabled_; }
    /// Whether drawing is cut to the view's rectangle (on by default).
    void setClipsContent(bool enabled) { clipping_ = enabled; }

    /// Moves the container at once to `position`, clamped to its bounds.
    void showPosition(const Vec2& position);
    /// Moves the container to `position` (clamped) over `seconds`, easing out.
    void glideToPosition(const Vec2& position, float seconds);
    /// Shows the top (vertical) / the bottom / the left end / the right end at once.
    void showTop();
    void showBottom();
    void showLeft();
    void showRight();
    /// Scrolls to the bottom over `seconds`.
    void glideToBottom(float seconds);
    /// True while an animated scroll runs.
    bool isGliding() const { return gliding_; }
    /// Called after every move of the container.
    void setMoveCallback(std::function<void(ScrollView&)> callback) { onScrolled_ = std::move(callback); }

    /// A touch that began on a child turned into a drag: the view takes it from here.
    void takeOverTouch(const Touch& touch);
    /// Moves of a touch taken over.
    void dragTouch(const Touch& touch);
    /// End of a touch taken over.
    void releaseTouch(const Touch& touch);
    /// The nearest ancestor scroll view of a node, or null.
    static ScrollView* enclosing(const Node* node);
    /// False when any ancestor scroll view clips the world point away (buttons ignore such touches).
    static bool isVisibleThroughAncestors(const Node* node, const Vec2& worldPoint);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void setContentSize(const Size& size) override;

protected:
    ScrollView() = default;
    bool initScrollView(const Size& viewSize, Direction direction);
    /// Called when a drag ends; the base glides on with the finger's speed, or springs back inside the
    /// bounds.
    virtual void onDragEnded(const Vec2& totalDrag);
    /// Called when an animated scroll reaches its end.
    virtual void onGlideEnded() { }
    /// `position` pulled inside the bounds.
    Vec2 clampPosition(const Vec2& position) const;
    /// For a view that lays its content out one under another: lets the container find the content in
    /// view by halving.
    void setContentStackedDown(bool stacked) { container_->setChildrenStackedDown(stacked); }

private:
    void moveBy(const Vec2& delta);
    void stopGlide();
    void stepGlide(float dt);

    RefPtr<CullingNode> container_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool gliding_ = false;
    Vec2 velocity_;
    double lastMoveTime_ = -1;
    Vec2 scrollFrom_;
    Vec2 scrollTo_;
    float scrollDuration_ = 0;
    float scrollElapsed_ = 0;
    std::function<void(ScrollView&)> onScrolled_;
};

} // namespace engine
