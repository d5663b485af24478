#pragma once

#include "engine/actions/Action.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Rgb.h"
#include "engine/core/Size.h"
#include "engine/core/Time.h"
#include "engine/core/Vec2.h"
#include "engine/input/TouchListener.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Renderer;

/// An element of the scene graph. A node holds its children (sorted by z-order, ties in insertion order),
/// places itself in its parent with position, anchor point, scale and rotation, carries opacity and colour
/// that may cascade to its children, runs timers and actions while it is on the stage, and may carry touch
/// listeners. Widgets (sprites, labels, buttons, layers) derive from it and override the draw hook.
class Node : public RefCounted {
public:
    /// Tag of a node that has none.
    static constexpr int kInvalidTag = -1;

    /// Creates an empty node (null on failure).
    static RefPtr<Node> create();

    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Tree -------------------------------------------------------------------------------------

    /// Adds a child at z-order 0; a child that already has a parent is refused (logged).
    void addChild(const RefPtr<Node>& child);
    /// Adds a child at the given z-order.
    void addChild(const RefPtr<Node>& child, int zOrder);
    /// Adds a child at the given z-order and sets its tag.
    void addChild(const RefPtr<Node>& child, int zOrder, int tag);
    /// Adds a child at the given z-order and sets its name.
    void addChild(const RefPtr<Node>& child, int zOrder, const std::string& name);
    /// Removes a child; with `cleanup` its actions and timers (and those of its subtree) are dropped.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with this tag.
    void removeChildWithTag(int tag, bool cleanup = true);
    /// Removes the first child with this name.
    void removeChildNamed(const std::string& name, bool cleanup = true);
    /// Removes every child.
    void removeAllChildren(bool cleanup = true);
    /// Removes this node from its parent and cleans it up.
    void removeFromParent() { removeFromParent(true); }
    /// Removes this node from its parent, cleaning it up or not.
    void removeFromParent(bool cleanup);

    /// The parent, or null.
    Node* getParent() const { return parent_; }
    /// Children in drawing order: ascending z-order, equal z-orders in insertion order.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    /// Number of children.
    std::size_t getChildCount() const { return children_.size(); }
    /// Makes room for `count` children, so that adding them up to that count allocates nothing (a list
    /// whose rows are added during a round).
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    /// Makes room for `count` actions running at once, so that running a kept action again allocates
    /// nothing.
    void reserveActions(std::size_t count) { actions_.reserve(count); }
    /// First direct child with this tag, or null.
    Node* childWithTag(int tag) const;
    /// First direct child with this name, or null.
    Node* childNamed(std::string_view name) const;
    /// Follows "A/B/C" through direct children; a segment matches a child's name, or else (when it is a
    /// whole number) its tag. Null when any step is missing.
    Node* childAtPath(std::string_view path) const;
    /// Depth-first search of the whole subtree (this node excluded) for a name or numeric tag segment.
    Node* findDescendant(std::string_view segment) const;

    /// Moves this node among its siblings to a new z-order (it becomes the last of that z-order).
    void setZOrder(int z);
    /// The z-order among siblings.
    int getZOrder() const { return zOrder_; }
    /// Sets the tag used by childWithTag.
    void setTag(int tag) { tag_ = tag; }
    /// The tag (kInvalidTag when none).
    int getTag() const { return tag_; }
    /// Sets the name used by childNamed and paths.
    void setName(const std::string& name) { name_ = name; }
    /// The name (empty when none).
    const std::string& getName() const { return name_; }

    // ---- Geometry ---------------------------------------------------------------------------------

    /// Places the anchor point at this position in the parent's space.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Sets the anchor point as a fraction of the content size ((0,0) lower left, (0.5,0.5) centre).
    void setAnchor(const Vec2& anchor);
    const Vec2& getAnchor() const { return anchor_; }
    /// The anchor point in the node's own points.
    Vec2 getAnchorInPoints() const
    {
        return { anchor_.x * contentSize_.width, anchor_.y * contentSize_.height };
    }

    /// Sets the untransformed size of the node; widgets override it to relayout.
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Sets both scale factors.
    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// The x scale (callers that keep both equal read this one).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Sets the rotation in degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Maps this node's space into its parent's space.
    const AffineTransform& getLocalTransform() const;
    /// Maps this node's space into world (design) space, through every ancestor.
    AffineTransform getWorldTransform() const;
    /// Maps world space into this node's space.
    AffineTransform getInverseWorldTransform() const;
    /// World point -> node point.
    Vec2 worldToLocal(const Vec2& worldPoint) const;
    /// Node point -> world point.
    Vec2 localToWorld(const Vec2& nodePoint) const;
    /// World point -> point relative to the anchor point.
    Vec2 worldToAnchored(const Vec2& worldPoint) const;
    /// Point relative to the anchor point -> world point.
    Vec2 anchoredToWorld(const Vec2& nodePoint) const;
    /// The content rectangle mapped into the parent's space (axis-aligned box).
    Rect getBoundingBox() const;
    /// True when the world point lies inside the content rectangle (any rotation or scale).
    bool hitTest(const Vec2& worldPoint) const;

    // ---- Appearance -------------------------------------------------------------------------------

    /// Shows or hides the node and its subtree (hidden nodes are not drawn and hear no touches).
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    /// Sets the node's own opacity (0 transparent, 255 opaque).
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    /// The opacity as drawn: own opacity times the cascaded opacity of the ancestors.
    std::uint8_t getEffectiveOpacity() const { return effectiveOpacity_; }
    /// Whether this node's displayed opacity multiplies into its children's (off by default: colour layers
    /// such as a dim backdrop must not fade what lies on them; containers that fade as a whole, like panels
    /// and buttons, switch it on).
    void setOpacityCascades(bool enabled);
    bool opacityCascades() const { return cascadeOpacity_; }

    /// Sets the node's own colour (a tint; white draws pictures as they are).
    virtual void setColor(const Rgb& color);
    const Rgb& getColor() const { return color_; }
    /// The colour as drawn: own colour times the cascaded colour of the ancestors, per channel.
    const Rgb& getEffectiveColor() const { return effectiveColor_; }
    /// Whether this node's displayed colour multiplies into its children's (off by default).
    void setColorCascades(bool enabled);
    bool colorCascades() const { return cascadeColor_; }

    // ---- Stage lifecycle --------------------------------------------------------------------------

    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    /// Called when the node joins the stage (after its parent); starts its timers and actions.
    /// Overrides must call the base first.
    virtual void onEnter();
    /// Called after a scene transition into the node's scene has finished (or right after onEnter).
    virtual void onEnterFinished();
    /// Called when the node leaves the stage; pauses its timers and actions. Overrides must call the base.
    virtual void onExit();
    /// Drops every action and timer of this node and its subtree (called on removal with cleanup).
    virtual void cleanup();

    // ---- Drawing ----------------------------------------------------------------------------------

    /// Draws the subtree: children below z 0, then this node, then the others; hidden subtrees are skipped.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone; widgets override it. The node does nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor);

    // ---- Timers -----------------------------------------------------------------------------------

    /// Runs `callback(dt)` every `interval` seconds (0 = every frame) under `key`, replacing a timer with
    /// the same key. The first run comes after `delay` when it is above 0, else after one interval; after
    /// it, `repeat` more runs follow (kRepeatForever = until cancelled). Timers run only on the stage.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
        unsigned repeat = kRepeatForever, float delay = 0);
    /// Runs `callback(dt)` at every frame step under `key`, to show again what changed elsewhere; unlike
    /// a per-frame timer it never keeps a still screen awake (see Scheduler::scheduleWatch).
    void scheduleWatch(std::function<void(float)> callback, const std::string& key);
    /// Runs `callback(dt)` once after `delay` seconds under `key`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Cancels the timer with this key (safe from inside any timer callback).
    void unschedule(const std::string& key);
    /// True while a timer with this key is pending.
    bool isScheduled(const std::string& key) const;
    /// Cancels every timer of this node, the update timer included.
    void unscheduleAll();
    /// Calls update(dt) every frame while the node is on the stage.
    void enableUpdate();
    /// Stops the update calls.
    void disableUpdate();
    /// Per-frame hook for enableUpdate.
    virtual void update(float dt);

    /// Pauses this node's timers and actions (done on leaving the stage).
    void pause();
    /// Resumes this node's timers and actions (done on entering the stage).
    void resume();

    // ---- Actions ----------------------------------------------------------------------------------

    /// Starts an action on this node and returns it. It advances from the next frame while the node is
    /// on the stage; the node stays alive until the action ends. An action runs on one node at a time.
    Action* runAction(const RefPtr<Action>& action);
    /// Runs again an action kept for reuse (a ball's roll-in, a count's pulse), first stopping it
    /// where it still runs, on this node or another: running a kept action allocates nothing.
    Action* rerunAction(const RefPtr<Action>& action);
    /// Stops every action of this node.
    void stopAllActions();
    /// Stops one action (safe from inside that action's own callbacks).
    void stopAction(Action* action);
    /// Stops the first running action with this tag.
    void stopActionWithTag(int tag);
    /// Stops every running action with this tag.
    void stopActionsWithTag(int tag);
    /// The first running action with this tag, or null.
    Action* getActionWithTag(int tag) const;
    /// Number of actions still running.
    std::size_t getRunningActionCount() const;

    // ---- Hooks for actions that drive widget state ------------------------------------------------

    /// Shows an animation frame (an opaque handle); sprites override it. The node ignores it.
    virtual void setAnimationFrame(const RefPtr<RefCounted>& frame);
    /// The frame shown now (sprites override it; null for a plain node).
    virtual RefPtr<RefCounted> getAnimationFrame() const;
    /// Sets a progress in percent (0..100); progress timers override it. The node ignores it.
    virtual void setPercentage(float percentage);
    /// The progress in percent (0 for a plain node).
    virtual float getPercentage() const;

    // ---- Touch ------------------------------------------------------------------------------------

    /// Attaches a touch listener; it hears touches while the node is visible and on the stage.
    void addTouchListener(const RefPtr<TouchListener>& listener);
    /// Detaches a touch listener.
    void removeTouchListener(TouchListener* listener);
    /// Detaches every touch listener of this node.
    void removeAllTouchListeners();
    /// The attached listeners, in the order they were added.
    const std::vector<RefPtr<TouchListener>>& getTouchListeners() const { return touchListeners_; }

protected:
    Node();
    /// Second construction step; subclasses extend it and return false on failure.
    virtual bool init();

private:
    friend class ActionRunner;

    void insertChild(const RefPtr<Node>& child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);
    void updateEffectiveOpacity(std::uint8_t parentOpacity);
    void updateEffectiveColor(const Rgb& parentColor);
    void invalidateTransform() { transformDirty_ = true; }
    void finishStoppedActions();

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    mutable AffineTransform localTransform_;
    mutable float cachedRotation_ = 0.0f;
    mutable float cachedCos_ = 1.0f;
    mutable float cachedSin_ = 0.0f;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    std::uint8_t effectiveOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Rgb color_;
    Rgb effectiveColor_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = true;

    std::vector<RefPtr<Action>> actions_;
    bool inActionManager_ = false;
    bool updatingActions_ = false;

    std::vector<RefPtr<TouchListener>> touchListeners_;
};

} // namespace engine
