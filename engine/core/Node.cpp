/*
 * Implements a scene graph in which parents hold counted references to children, and children
 * point back with a plain pointer that is cleared on detaching. Geometry setters only mark the
 * local transform stale and the next read rebuilds it, while opacity and colour are pushed down
 * the subtree as soon as they change. Entering the stage resumes a node before its children;
 * leaving it pauses the children first. Timers go to the Director's scheduler with the node as
 * their target. Actions stay in the node's own list, where a null target marks one that has
 * stopped.
 */
#include "engine/core/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionRunner.h"
#include "engine/core/ChildrenSnapshot.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// Insertion order among siblings of equal z-order; one counter for the whole program keeps it monotonic.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// The number must span the whole text: "12" gives 12, while "12a", an empty text and a value too
// large for int all fail.
bool parseTag(std::string_view text, int& tag)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, tag);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool matchesSegment(const Node& node, std::string_view segment)
{
    int tag = 0;
    return node.getName() == segment || (parseTag(segment, tag) && node.getTag() == tag);
}

// Among siblings a name match wins over a tag match, so a child named "3" beats a child tagged 3.
Node* childForSegment(const std::vector<RefPtr<Node>>& children, std::string_view segment)
{
    for (auto& child : children) {
        if (child->getName() == segment) {
            return child.get();
        }
    }
    // No name matched in the first pass, so only the tag half of matchesSegment can succeed here.
    for (auto& child : children) {
        if (matchesSegment(*child, segment)) {
            return child.get();
        }
    }
    return nullptr;
}

// Multiplies two fractions of 255. Adding 127 rounds to the nearest value: 128 * 127 = 16256 gives
// 64, where plain division would give 63. A factor of 255 returns the other value unchanged, so
// 255 serves as the neutral parent factor below.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// Key of the timer behind enableUpdate.
const std::string kUpdateKey = "__update";

} // namespace

RefPtr<Node> Node::create()
{
    RefPtr<Node> node(new Node());
    return node->init() ? node : nullptr;
}

Node::Node() = default;

Node::~Node()
{
    // Children and listeners may outlive this node when others hold references to them. Their
    // plain back pointers must be cleared, or they would dangle and the objects would still count
    // as attached.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    for (auto& listener : touchListeners_) {
        listener->owner_ = nullptr;
    }
}

bool Node::init()
{
    return true;
}

// ---- Tree -----------------------------------------------------------------------------------------

void Node::addChild(const RefPtr<Node>& child)
{
    addChild(child, 0);
}

void Node::addChild(const RefPtr<Node>& child, int zOrder, int tag)
{
    // The tag is set before the child is added, so its onEnter can already read it. Null is passed
    // on for the last overload to refuse and log.
    if (child) {
        child->setTag(tag);
    }
    addChild(child, zOrder);
}

void Node::addChild(const RefPtr<Node>& child, int zOrder, const std::string& name)
{
    if (child) {
        child->setName(name);
    }
    addChild(child, zOrder);
}

void Node::addChild(const RefPtr<Node>& child, int zOrder)
{
    if (!child || child.get() == this || child->parent_) {
        Log::line("Node::addChild: refused a null child, the node itself or a child that has a parent");
        return;
    }
    insertChild(child, zOrder);
    child->parent_ = this;
    // The child is linked and has its inherited opacity and colour before any hook runs, so
    // onEnter sees its final state. A parent that does not cascade passes 255 and white, which
    // leave the child's own values unchanged.
    child->updateEffectiveOpacity(cascadeOpacity_ ? effectiveOpacity_ : 255);
    child->updateEffectiveColor(cascadeColor_ ? effectiveColor_ : Rgb::WHITE);
    // A parent already on the stage has no transition left to wait for, so both hooks follow at
    // once. Otherwise the child enters later, through the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterFinished();
    }
}

void Node::insertChild(const RefPtr<Node>& child, int zOrder)
{
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // Finds the first sibling with a higher z-order, so the child lands after its equals: adding 0
    // to -1, 0, 0, 5 puts it at index 3. This relies on children_ being sorted already, and keeps
    // it so.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
        [](int z, const RefPtr<Node>& other) { return z < other->zOrder_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    // A null pointer or a node that is not a direct child matches nothing, so the removals by tag
    // and name can pass on a failed lookup unchecked.
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildWithTag(int tag, bool cleanup)
{
    removeChild(childWithTag(tag), cleanup);
}

void Node::removeChildNamed(const std::string& name, bool cleanup)
{
    removeChild(childNamed(name), cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    // The list is tested anew each time because exit hooks may change it; a child that such a hook
    // adds is removed too. Taking the last child first avoids shifting the rest.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::removeFromParent(bool cleanup)
{
    // When the parent held the last reference, this node is destroyed before the call returns, so
    // the caller must not use it afterwards.
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    // Keep the child alive through its exit hooks even if they drop other references.
    RefPtr<Node> child = children_[index];
    // During onExit and cleanup the child is still in the list and still has its parent, so its
    // hooks can reach both.
    if (child->running_) {
        child->onExit();
    }
    // Without cleanup the child keeps its timers and actions, paused by onExit, and they resume
    // when it enters a stage again.
    if (cleanup) {
        child->cleanup();
    }
    // The hooks may have added or removed siblings, so the index can be out of date and the child
    // is searched for again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    child->parent_ = nullptr;
}

Node* Node::childWithTag(int tag) const
{
    for (auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::childNamed(std::string_view name) const
{
    for (auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::childAtPath(std::string_view path) const
{
    const Node* node = this;
    while (node && !path.empty()) {
        // For "A/B" the first round takes "A" and leaves "B"; the second finds no slash, takes "B"
        // and leaves nothing. An empty path returns this node itself, and a trailing slash is
        // ignored.
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        node = childForSegment(node->children_, segment);
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(std::string_view segment) const
{
    for (auto& child : children_) {
        // Each child is tested before its own subtree, and that subtree before the next sibling.
        // Name and tag matches rank equally here, so the first hit in this order wins, unlike in
        // childAtPath.
        if (matchesSegment(*child, segment)) {
            return child.get();
        }
        if (Node* found = child->findDescendant(segment)) {
            return found;
        }
    }
    return nullptr;
}

void Node::setZOrder(int z)
{
    if (!parent_) {
        zOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // The list may hold the only reference, so this one keeps the node alive between erase and
    // insert. No stage hooks run, so timers and actions carry on undisturbed.
    RefPtr<Node> self = *it;
    siblings.erase(it);
    parent_->insertChild(self, z);
}

// ---- Geometry -------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    position_ = position;
    invalidateTransform();
}

void Node::setAnchor(const Vec2& anchor)
{
    anchor_ = anchor;
    invalidateTransform();
}

void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
    invalidateTransform();
}

void Node::setScale(float scale)
{
    scaleX_ = scaleY_ = scale;
    invalidateTransform();
}

void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
    invalidateTransform();
}

void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
    invalidateTransform();
}

void Node::setRotation(float degrees)
{
    rotation_ = degrees;
    invalidateTransform();
}

const AffineTransform& Node::getLocalTransform() const
{
    if (transformDirty_) {
        // parent <- translate(position) <- rotate (clockwise) <- scale <- translate(-anchor in points)
        if (rotation_ != cachedRotation_) {
            // Sine and cosine are kept apart from the matrix, so moving or scaling a node needs no
            // trigonometry. Their starting values, 1 and 0, already fit a rotation of 0.
            AffineTransform r = AffineTransform::rotationClockwise(rotation_);
            cachedCos_ = r.a;
            cachedSin_ = r.b;
            cachedRotation_ = rotation_;
        }
        Vec2 anchor = getAnchorInPoints();
        AffineTransform& t = localTransform_;
        t.a = cachedCos_ * scaleX_;
        t.b = cachedSin_ * scaleX_;
        t.c = -cachedSin_ * scaleY_;
        t.d = cachedCos_ * scaleY_;
        // The translation is chosen so that the anchor lands exactly on position_. With size 100 x
        // 50, anchor (0.5, 0.5), scale 2, no rotation and position (300, 200), the anchor is (50,
        // 25) in points, tx = 300 - 100 = 200 and ty = 200 - 50 = 150.
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        transformDirty_ = false;
    }
    return localTransform_;
}

AffineTransform Node::getWorldTransform() const
{
    AffineTransform t = getLocalTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor goes on the left, so a point passes through this node's transform first
        // and the root's last. The product is not cached, which is why moving a node need not
        // invalidate its descendants.
        t = p->getLocalTransform() * t;
    }
    return t;
}

AffineTransform Node::getInverseWorldTransform() const
{
    return getWorldTransform().inverse();
}

Vec2 Node::worldToLocal(const Vec2& worldPoint) const
{
    return getInverseWorldTransform().apply(worldPoint);
}

Vec2 Node::localToWorld(const Vec2& nodePoint) const
{
    return getWorldTransform().apply(nodePoint);
}

Vec2 Node::worldToAnchored(const Vec2& worldPoint) const
{
    return worldToLocal(worldPoint) - getAnchorInPoints();
}

Vec2 Node::anchoredToWorld(const Vec2& nodePoint) const
{
    return localToWorld(nodePoint + getAnchorInPoints());
}

Rect Node::getBoundingBox() const
{
    return getLocalTransform().apply(Rect(Vec2(), contentSize_));
}

bool Node::hitTest(const Vec2& worldPoint) const
{
    // The point is brought into node space instead of the rectangle into world space, so the test
    // stays exact under rotation, where getBoundingBox also covers the empty corners.
    return Rect(Vec2(), contentSize_).containsPoint(worldToLocal(worldPoint));
}

// ---- Appearance -----------------------------------------------------------------------------------

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity)
{
    opacity_ = opacity;
    Node* p = parent_;
    // The parent's factor is read afresh by the same rule as in addChild; a node without a parent
    // uses 255.
    updateEffectiveOpacity(p && p->cascadeOpacity_ ? p->effectiveOpacity_ : 255);
}

void Node::setOpacityCascades(bool enabled)
{
    cascadeOpacity_ = enabled;
    Node* p = parent_;
    // This node's own displayed opacity does not depend on the flag, but what its children inherit
    // does, so the subtree is computed again.
    updateEffectiveOpacity(p && p->cascadeOpacity_ ? p->effectiveOpacity_ : 255);
}

void Node::updateEffectiveOpacity(std::uint8_t parentOpacity)
{
    effectiveOpacity_ = multiply(opacity_, parentOpacity);
    // With opacity 128 under a passed 128, this node shows 64. It hands on 64 when it cascades;
    // otherwise it hands on 255, and a child set to 200 shows 200.
    std::uint8_t passed = cascadeOpacity_ ? effectiveOpacity_ : 255;
    for (auto& child : children_) {
        child->updateEffectiveOpacity(passed);
    }
}

void Node::setColor(const Rgb& color)
{
    color_ = color;
    Node* p = parent_;
    updateEffectiveColor(p && p->cascadeColor_ ? p->effectiveColor_ : Rgb::WHITE);
}

void Node::setColorCascades(bool enabled)
{
    cascadeColor_ = enabled;
    Node* p = parent_;
    updateEffectiveColor(p && p->cascadeColor_ ? p->effectiveColor_ : Rgb::WHITE);
}

void Node::updateEffectiveColor(const Rgb& parentColor)
{
    // Works like the opacity update, channel by channel, with white as the neutral factor.
    effectiveColor_ = { multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
        multiply(color_.b, parentColor.b) };
    Rgb passed = cascadeColor_ ? effectiveColor_ : Rgb::WHITE;
    for (auto& child : children_) {
        child->updateEffectiveColor(passed);
    }
}

// ---- Stage lifecycle ------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children are walked, so a child that a hook adds to this node is entered by
    // addChild itself.
    running_ = true;
    resume();
    // Children may be added or removed by a child's hook; walk a snapshot.
    const ChildrenSnapshot<Node> children(children_);
    for (auto& child : children) {
        // An earlier hook may have removed this child, or removed and added it again, in which
        // case addChild has already entered it. The two checks prevent entering a stranger or
        // entering twice.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterFinished()
{
    const ChildrenSnapshot<Node> children(children_);
    for (auto& child : children) {
        if (child->parent_ == this) {
            child->onEnterFinished();
        }
    }
}

void Node::onExit()
{
    const ChildrenSnapshot<Node> children(children_);
    for (auto& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    // Comes after the children have left, the reverse of onEnter, so this node still counts as
    // running while their exit hooks run.
    pause();
    running_ = false;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAll();
    const ChildrenSnapshot<Node> children(children_);
    // There is no check for running here: subtrees that are off the stage drop their actions and
    // timers too.
    for (auto& child : children) {
        child->cleanup();
    }
}

// ---- Drawing --------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!visible_) {
        return;
    }
    AffineTransform toWorld = parentToWorld * getLocalTransform();
    std::size_t i = 0;
    // Children are sorted, so those below 0 form the front of the list. With z-orders -1, 0, 2
    // this loop stops at index 1, the node draws itself, and the second loop goes on from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld, effectiveOpacity_, effectiveColor_);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, toWorld);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t, const Rgb&)
{
}

// ---- Timers ---------------------------------------------------------------------------------------

void Node::schedule(
    std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat, float delay)
{
    // Passing paused_ makes a timer scheduled off the stage start paused; resume() sets it going
    // when the node enters.
    Director::getInstance().getScheduler().schedule(
        std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleWatch(std::function<void(float)> callback, const std::string& key)
{
    Director::getInstance().getScheduler().scheduleWatch(std::move(callback), this, key, paused_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // A repeat of 0 leaves only the first run, the one that waits for the delay.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    Director::getInstance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAll()
{
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void Node::enableUpdate()
{
    // This is an ordinary timer under a reserved key, so pause() and unscheduleAll() affect it as
    // well, and a callback scheduled under the same key would take its place.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::disableUpdate()
{
    unschedule(kUpdateKey);
}

void Node::update(float)
{
}

void Node::pause()
{
    // The scheduler call deals with timers that exist now; the flag is for those scheduled later.
    paused_ = true;
    Director::getInstance().getScheduler().pauseTarget(this);
}

void Node::resume()
{
    paused_ = false;
    Director::getInstance().getScheduler().resumeTarget(this);
}

// ---- Actions --------------------------------------------------------------------------------------

Action* Node::runAction(const RefPtr<Action>& action)
{
    // A target means the action is running somewhere, and one action object can serve only one
    // node at a time.
    if (!action || action->getTarget()) {
        Log::line("Node::runAction: refused a null action or one that is already running");
        return nullptr;
    }
    actions_.push_back(action);
    action->startWithTarget(this);
    Director::getInstance().getActionRunner().addTarget(this);
    return action.get();
}

Action* Node::rerunAction(const RefPtr<Action>& action)
{
    if (action) {
        // runAction refuses an action that has a target, so it is stopped first, through the node
        // it runs on, because that node's list holds it.
        if (Node* running = action->getTarget()) {
            running->stopAction(action.get());
        }
    }
    return runAction(action);
}

void Node::stopAllActions()
{
    // Stopping and erasing are separate steps, since erasing inside the loop would invalidate its
    // iterators.
    for (auto& action : actions_) {
        action->stop();
    }
    finishStoppedActions();
}

void Node::stopAction(Action* action)
{
    for (auto& a : actions_) {
        if (a.get() == action) {
            a->stop();
        }
    }
    finishStoppedActions();
}

void Node::stopActionWithTag(int tag)
{
    if (Action* action = getActionWithTag(tag)) {
        stopAction(action);
    }
}

void Node::stopActionsWithTag(int tag)
{
    for (auto& action : actions_) {
        // Stopped actions can stay in the list while updatingActions_ is set, so the target is
        // checked to leave them out.
        if (action->getTarget() && action->getTag() == tag) {
            action->stop();
        }
    }
    finishStoppedActions();
}

Action* Node::getActionWithTag(int tag) const
{
    for (auto& action : actions_) {
        if (action->getTarget() && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t Node::getRunningActionCount() const
{
    // Counts targets instead of taking the list's size, which may include stopped actions not yet
    // erased.
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return a->getTarget() != nullptr; }));
}

void Node::finishStoppedActions()
{
    // While the action manager walks this list it erases stopped entries itself afterwards.
    if (updatingActions_) {
        return;
    }
    std::erase_if(actions_, [](const RefPtr<Action>& a) { return a->getTarget() == nullptr; });
}

// ---- Hooks ----------------------------------------------------------------------------------------

void Node::setAnimationFrame(const RefPtr<RefCounted>&)
{
}

RefPtr<RefCounted> Node::getAnimationFrame() const
{
    return nullptr;
}

void Node::setPercentage(float)
{
}

float Node::getPercentage() const
{
    return 0.0f;
}

// ---- Touch ----------------------------------------------------------------------------------------

void Node::addTouchListener(const RefPtr<TouchListener>& listener)
{
    if (!listener || listener->owner_) {
        Log::line("Node::addTouchListener: refused a null listener or one attached elsewhere");
        return;
    }
    listener->owner_ = this;
    touchListeners_.push_back(listener);
}

void Node::removeTouchListener(TouchListener* listener)
{
    std::erase_if(touchListeners_, [&](const RefPtr<TouchListener>& l) {
        if (l.get() != listener) {
            return false;
        }
        // Cleared before the entry is erased, because erasing may destroy the listener. One that
        // survives elsewhere can then be attached again, which addTouchListener refuses while an
        // owner is set.
        l->owner_ = nullptr;
        return true;
    });
}

void Node::removeAllTouchListeners()
{
    for (auto& listener : touchListeners_) {
        listener->owner_ = nullptr;
    }
    touchListeners_.clear();
}

} // namespace engine
