/*
 * Moves a container behind a clipping view by drags, timed glides and direct placement, all of
 * which go through setContainerPosition and its move callback. A touch runs through takeOverTouch,
 * dragTouch and releaseTouch, whether it comes from the view's own listener or is handed over;
 * without the first call the other two do nothing. The release calls onDragEnded, which may start
 * a glide that stepGlide carries on. In-bounds positions run from minContainerPosition up to 0 on
 * each axis, because the container is at least as large as the view.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/render/ClipScope.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kGlideKey = "ScrollView.autoScroll";
// How far past its end a container may be dragged with bounce, as a share of the view.
constexpr float kBounceReach = 0.25f;
constexpr float kBounceBackSeconds = 0.3f;
// A release within this time of the last move, faster than kFlingSpeed points per second, glides on
// for kGlideSeconds' worth of that speed.
constexpr double kFlingWindow = 0.1;
constexpr float kFlingSpeed = 100.0f;
constexpr float kGlideSeconds = 0.25f;
constexpr float kGlideDuration = 0.6f;

} // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Direction direction)
{
    RefPtr<ScrollView> view(new ScrollView());
    return view->initScrollView(viewSize, direction) ? view : nullptr;
}

bool ScrollView::initScrollView(const Size& viewSize, Direction direction)
{
    if (!init()) {
        return false;
    }
    setOpacityCascades(true);
    container_ = CullingNode::create();
    container_->setOpacityCascades(true);
    Node::addChild(container_);
    direction_ = direction;
    setContentSize(viewSize);
    container_->setContentSize(viewSize);

    auto listener = TouchListener::create();
    listener->setSwallowing(true);
    listener->onTouchBegan = [this](Touch& touch) {
        // The hit test alone would accept a point that an outer scroll view has clipped away.
        // Returning false declines the touch.
        if (!touchEnabled_ || !isVisibleInTree() || !hitTest(touch.location)
            || !isVisibleThroughAncestors(this, touch.location)) {
            return false;
        }
        takeOverTouch(touch);
        return true;
    };
    listener->onTouchMoved = [this](Touch& touch) {
        dragTouch(touch);
    };
    listener->onTouchEnded = [this](Touch& touch) {
        releaseTouch(touch);
    };
    // A cancelled touch ends like a lifted one, so the container is not left past its end.
    listener->onTouchCancelled = [this](Touch& touch) {
        releaseTouch(touch);
    };
    addTouchListener(listener);
    return true;
}

void ScrollView::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // The container does not exist until initScrollView has created it.
    if (container_) {
        setContainerSize(container_->getContentSize());
    }
}

void ScrollView::addContent(const RefPtr<Node>& node, int zOrder)
{
    // Content added by hand may stand anywhere: the container tests it like every other child.
    container_->setChildrenStackedDown(false);
    // The stacked flag stays off until a view that stacks its content sets it again after its
    // layout.
    container_->addChild(node, zOrder);
}

void ScrollView::setContainerSize(const Size& size)
{
    Size view = getContentSize();
    // With a view 300 high and a requested height of 1000, the container goes to y -700, which
    // puts its top edge at the view's top.
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    container_->setContentSize(inner);
    // Keep the top-left corner of the content in view.
    setContainerPosition(Vec2(0, view.height - inner.height));
}

void ScrollView::setContainerPosition(const Vec2& position)
{
    container_->setPosition(position);
    // Runs even when the position is unchanged, so a callback that sets the position again would
    // call itself without end unless it has a stop condition.
    if (onScrolled_) {
        onScrolled_(*this);
    }
}

Vec2 ScrollView::minContainerPosition() const
{
    Size view = getContentSize();
    Size inner = container_->getContentSize();
    return { std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height) };
}

Vec2 ScrollView::clampPosition(const Vec2& position) const
{
    Vec2 low = minContainerPosition();
    return { std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f) };
}

void ScrollView::showPosition(const Vec2& position)
{
    // A running glide would overwrite the new position at its next step.
    stopGlide();
    setContainerPosition(clampPosition(position));
}

void ScrollView::glideToPosition(const Vec2& position, float seconds)
{
    Vec2 target = clampPosition(position);
    // Also keeps a zero duration out of the division in stepGlide; onGlideEnded is still called,
    // as after a timed glide.
    if (seconds <= 0) {
        showPosition(target);
        onGlideEnded();
        return;
    }
    scrollFrom_ = container_->getPosition();
    scrollTo_ = target;
    scrollDuration_ = seconds;
    scrollElapsed_ = 0;
    gliding_ = true;
    schedule([this](float dt) { stepGlide(dt); }, kGlideKey);
}

void ScrollView::stepGlide(float dt)
{
    scrollElapsed_ += dt;
    float t = std::min(1.0f, scrollElapsed_ / scrollDuration_);
    // Cubic ease-out: halfway through the time, 1 - 0.125 = 0.875 of the way is done.
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    setContainerPosition(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t >= 1) {
        // Stopped before the hook runs, so that an override may start another glide without losing
        // it.
        stopGlide();
        onGlideEnded();
    }
}

void ScrollView::stopGlide()
{
    if (gliding_) {
        gliding_ = false;
        unschedule(kGlideKey);
    }
}

void ScrollView::showTop()
{
    showPosition(Vec2(container_->getPositionX(), minContainerPosition().y));
}

void ScrollView::showBottom()
{
    showPosition(Vec2(container_->getPositionX(), 0));
}

void ScrollView::showLeft()
{
    showPosition(Vec2(0, container_->getPositionY()));
}

void ScrollView::showRight()
{
    showPosition(Vec2(minContainerPosition().x, container_->getPositionY()));
}

void ScrollView::glideToBottom(float seconds)
{
    glideToPosition(Vec2(container_->getPositionX(), 0), seconds);
}

void ScrollView::takeOverTouch(const Touch&)
{
    stopGlide();
    dragging_ = true;
    velocity_ = Vec2();
    // A negative time means no move yet; the first move then sets the time but no speed.
    lastMoveTime_ = -1;
}

void ScrollView::dragTouch(const Touch& touch)
{
    if (!dragging_) {
        return;
    }
    Vec2 before = container_->getPosition();
    moveBy(touch.getDelta());
    // The finger's speed, smoothed over the moves of the last frames (moves within one frame add up).
    double now = Director::getInstance().getTime();
    // Measured on the container, not the finger, so one held at its end adds no speed.
    Vec2 moved = container_->getPosition() - before;
    if (lastMoveTime_ >= 0 && now > lastMoveTime_) {
        float dt = static_cast<float>(now - lastMoveTime_);
        // Weighs the newest speed at 0.7: from rest, 10 points in 0.02 s give 350 points per
        // second, and a second such move gives 105 + 350 = 455.
        velocity_ = velocity_ * 0.3f + moved * (0.7f / dt);
        lastMoveTime_ = now;
    } else if (lastMoveTime_ < 0) {
        lastMoveTime_ = now;
    }
}

void ScrollView::releaseTouch(const Touch& touch)
{
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    Vec2 total = touch.location - touch.startLocation;
    // Keeps the view alive while onDragEnded runs, since code called from there may release it.
    RefPtr<Node> self(this);
    onDragEnded(total);
}

void ScrollView::moveBy(const Vec2& worldDelta)
{
    // Touch deltas are in world points; bring them into the view's own scale.
    AffineTransform toNode = getInverseWorldTransform();
    // A delta has no position, so the translation is left out. In a view drawn at half scale, 10
    // world points become 20 here.
    Vec2 delta(
        toNode.a * worldDelta.x + toNode.c * worldDelta.y, toNode.b * worldDelta.x + toNode.d * worldDelta.y);
    if (direction_ == Direction::Vertical) {
        delta.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    }
    Vec2 wanted = container_->getPosition() + delta;
    Vec2 inside = clampPosition(wanted);
    if (!bounce_) {
        setContainerPosition(inside);
        return;
    }
    // Past an end the container follows the finger at half speed, up to a quarter of the view.
    Size view = getContentSize();
    // Zero on an axis still within its bounds, where the container keeps the full move.
    Vec2 over = wanted - inside;
    Vec2 limit(view.width * kBounceReach, view.height * kBounceReach);
    Vec2 past(std::clamp(over.x * 0.5f, -limit.x, limit.x), std::clamp(over.y * 0.5f, -limit.y, limit.y));
    setContainerPosition(inside + past);
}

void ScrollView::onDragEnded(const Vec2&)
{
    double sinceMove = Director::getInstance().getTime() - lastMoveTime_;
    float speed = std::hypot(velocity_.x, velocity_.y);
    // A finger that rests before lifting, or never moved, starts no fling. At 400 points per
    // second the target lies 100 points further on, and glideToPosition clamps it to the bounds.
    if (lastMoveTime_ >= 0 && sinceMove <= kFlingWindow && speed > kFlingSpeed) {
        glideToPosition(container_->getPosition() + velocity_ * kGlideSeconds, kGlideDuration);
        return;
    }
    Vec2 inside = clampPosition(container_->getPosition());
    // A container already inside stays put, and no glide means no call of onGlideEnded.
    if (!(inside == container_->getPosition())) {
        glideToPosition(inside, kBounceBackSeconds);
    }
}

ScrollView* ScrollView::enclosing(const Node* node)
{
    // Starts at the parent, so passing a scroll view finds the next one outwards;
    // isVisibleThroughAncestors climbs this way.
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p)) {
            return view;
        }
    }
    return nullptr;
}

bool ScrollView::isVisibleThroughAncestors(const Node* node, const Vec2& worldPoint)
{
    for (ScrollView* view = enclosing(node); view; view = enclosing(view)) {
        // A view that does not clip hides nothing, so it is passed over.
        if (view->clipping_ && !view->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // The clip lasts until the end of this method and so covers the drawing in Node::visit.
    ClipScope clip(renderer, (parentToWorld * getLocalTransform()).apply(Rect(Vec2(), getContentSize())),
        clipping_ && isVisible());
    // What the clip would cut away entirely is not drawn at all.
    if (clipping_) {
        // The view's rectangle in container coordinates: with the container at y -700 and a view
        // 300 high, it spans y 700 to 1000. It must be set before Node::visit draws the children.
        container_->setVisibleRect(
            container_->getLocalTransform().inverse().apply(Rect(Vec2(), getContentSize())));
    } else {
        // A rectangle left from an earlier frame would go on hiding content.
        container_->clearVisibleRect();
    }
    Node::visit(renderer, parentToWorld);
}

} // namespace engine
