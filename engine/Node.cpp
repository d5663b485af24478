/*
 * Implements the scene tree. Each node owns its children in a list sorted by z-order, and drawing,
 * hooks and lookups walk that list, so insertions go through insertChild. Transforms are rebuilt
 * lazily on read, while opacity and colour are pushed down the subtree as soon as they change.
 * Entering the stage resumes a node's timers and leaving pauses them; cleanup stops actions and
 * timers for good. Timers live in the Director's scheduler under the node and a key, whereas
 * actions sit in the node's own list, which the action manager is told to serve.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/TouchListener.h"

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

bool parseTag(std::string_view text, int& tag)
{
    const char* end = text.data() + text.size();
    // The whole text must be a number: "12" is a tag, but "12a" stops before the end, and a value
    // too large for int sets ec. Both are then compared as names only.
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
    for (auto& child : children) {
        if (matchesSegment(*child, segment)) {
            return child.get();
        }
    }
    return nullptr;
}

std::uint8_t multiply(std::uint8_t a, std::uint8_t b)
{
    // Adding 127 rounds to the nearest step, and 255 is neutral: 200 with 255 stays 200, while 128
    // with 128 gives (16384 + 127) / 255 = 64.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// Key of the timer behind scheduleUpdate.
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
    for (auto& child : children_) {
        // A child or listener referenced elsewhere can outlive this node. Clearing its back
        // pointer keeps it from following a dangling one and lets it be attached again.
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

void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag)
{
    // Null is let through so that the overload doing the insertion logs and refuses it.
    if (child) {
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name)
{
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder)
{
    // A node has one parent at a time; to move a child, remove it from its old parent first.
    if (!child || child.get() == this || child->parent_) {
        Log::line("Node::addChild: refused a null child, the node itself or a child that has a parent");
        return;
    }
    insertChild(child, localZOrder);
    // The parent link and the displayed opacity and colour are set before the hooks run, so
    // onEnter already sees its final place in the tree. If this node is not running yet, its own
    // onEnter will enter the child later.
    child->parent_ = this;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(const RefPtr<Node>& child, int localZOrder)
{
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // upper_bound lands after siblings of equal z, so later arrivals draw on top: with z-orders 0,
    // 0, 5, a new child at 0 goes to index 2. The search needs the list to be sorted already.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
        [](int z, const RefPtr<Node>& other) { return z < other->localZOrder_; });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Null or a node that is not a direct child matches nothing, which is why the removals by tag
    // and by name pass their lookup result on unchecked.
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    // The size is read again on each pass because exit hooks may themselves add or remove
    // children.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    // Keep the child alive through its exit hooks even if they drop other references.
    RefPtr<Node> child = children_[index];
    // The exit hook and the cleanup run while parent_ is still set, so they can reach the parent.
    // Without cleanup the child keeps its actions and its paused timers, and can be added again
    // later to carry on.
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The hooks may have changed the list, so the index from before can be stale or the child
    // already gone; it is looked up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    child->parent_ = nullptr;
}

Node* Node::getChildByTag(int tag) const
{
    for (auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const
{
    for (auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByPath(std::string_view path) const
{
    // Each pass consumes one segment: "panel/3" finds the child named "panel", then within it a
    // child named "3" or, failing that, tagged 3. A missing segment ends the walk with null, and
    // an empty path returns this node itself.
    const Node* node = this;
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        node = childForSegment(node->children_, segment);
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(std::string_view segment) const
{
    // The search is depth-first: a child, then its whole subtree, then the next sibling. A deep
    // match under the first child therefore beats a direct match further along, and a name has no
    // priority over a tag here, unlike in getChildByPath.
    for (auto& child : children_) {
        if (matchesSegment(*child, segment)) {
            return child.get();
        }
        if (Node* found = child->findDescendant(segment)) {
            return found;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z)
{
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Erasing drops the list's reference, which may be the last one, so this copy keeps the node
    // alive until it is inserted again. It also gets a new arrival order and lands after siblings
    // of equal z, even when z is unchanged.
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

void Node::setAnchorPoint(const Vec2& anchor)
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

const AffineTransform& Node::getNodeToParentTransform() const
{
    // Setters only invalidate, so several changes between two reads cost one rebuild.
    if (transformDirty_) {
        // parent <- translate(position) <- rotate (clockwise) <- scale <- translate(-anchor in points)
        if (rotation_ != cachedRotation_) {
            // Sine and cosine are recomputed only for a new angle; moving or scaling a node reuses
            // them.
            AffineTransform r = AffineTransform::rotationClockwise(rotation_);
            cachedCos_ = r.a;
            cachedSin_ = r.b;
            cachedRotation_ = rotation_;
        }
        Vec2 anchor = getAnchorPointInPoints();
        AffineTransform& t = localTransform_;
        t.a = cachedCos_ * scaleX_;
        t.b = cachedSin_ * scaleX_;
        t.c = -cachedSin_ * scaleY_;
        t.d = cachedCos_ * scaleY_;
        // The translation is chosen so that the anchor lands exactly on the position. Unrotated,
        // at scale 2, with the anchor at (50, 25) and the position at (100, 100), it is (0, 50),
        // and the anchor maps to (2·50 + 0, 2·25 + 50) = (100, 100).
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        transformDirty_ = false;
    }
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor multiplies from the left, so a point passes through this node's transform
        // first and the root's last.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // The AR variants measure from the anchor point instead of the content rectangle's origin.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    // The result is in the parent's coordinates, not the world's.
    return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

bool Node::hitTest(const Vec2& worldPoint) const
{
    // Testing in node space takes rotation and scale into account. Visibility plays no part;
    // isVisibleInTree answers that.
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(worldPoint));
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
    // A parent that does not cascade counts as 255, the neutral factor. An opacity of 128 under a
    // cascading parent displayed at 128 shows as 64.
    updateDisplayedOpacity(p && p->cascadeOpacity_ ? p->displayedOpacity_ : 255);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    cascadeOpacity_ = enabled;
    Node* p = parent_;
    // The node's own displayed value does not depend on this flag; the call is made to push the
    // new factor to the children.
    updateDisplayedOpacity(p && p->cascadeOpacity_ ? p->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    // A node that does not cascade passes 255 on, which shields its descendants from its own
    // opacity and from that of its ancestors.
    std::uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& child : children_) {
        child->updateDisplayedOpacity(passed);
    }
}

void Node::setColor(const Color3B& color)
{
    color_ = color;
    Node* p = parent_;
    updateDisplayedColor(p && p->cascadeColor_ ? p->displayedColor_ : Color3B::WHITE);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    cascadeColor_ = enabled;
    Node* p = parent_;
    updateDisplayedColor(p && p->cascadeColor_ ? p->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Colour cascades like opacity, channel by channel, with white as the neutral factor: a red of
    // 200 under a parent's 128 shows as 100.
    displayedColor_ = { multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
        multiply(color_.b, parentColor.b) };
    Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (auto& child : children_) {
        child->updateDisplayedColor(passed);
    }
}

// ---- Stage lifecycle ------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children's hooks, so a child added by one of them is entered at once by
    // addChild. The running_ test below then keeps a child that was removed and added again from
    // entering twice, and the parent_ test skips those that left.
    running_ = true;
    resume();
    // Children may be added or removed by a child's hook; walk a copy.
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExit()
{
    // Children leave before their parent, so this node still counts as running during their hooks.
    // The copy lets those hooks change the list.
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    pause();
    running_ = false;
}

void Node::cleanup()
{
    // Covers the whole subtree, whether or not it is on stage.
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = children_;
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
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    std::size_t i = 0;
    // The list is sorted, so this loop stops at the first child with z of 0 or more. With children
    // at -1, 0 and 5, the order is -1, this node, 0, 5. An invisible node returns above and hides
    // its subtree too.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld, displayedOpacity_, displayedColor_);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, toWorld);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t, const Color3B&)
{
}

// ---- Timers ---------------------------------------------------------------------------------------

void Node::schedule(
    std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat, float delay)
{
    // The current pause state goes along, so that a timer added to a paused node waits for resume
    // as the existing ones do.
    Director::getInstance().getScheduler().schedule(
        std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // A repeat of 0 means one run with no repetition, after the delay.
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

void Node::unscheduleAllCallbacks()
{
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate()
{
    // The timer is found again by its fixed key, so no other timer of the node may use that key:
    // unscheduleUpdate would remove it.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate()
{
    unschedule(kUpdateKey);
}

void Node::update(float)
{
}

void Node::pause()
{
    // The flag is kept for timers scheduled later; the scheduler call handles those that already
    // exist.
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
    // A non-null target marks an action as running, so one action object serves one node at a
    // time.
    if (!action || action->getTarget()) {
        Log::line("Node::runAction: refused a null action or one that is already running");
        return nullptr;
    }
    actions_.push_back(action);
    action->startWithTarget(this);
    Director::getInstance().getActionManager().addTarget(this);
    // The pointer does not own the action; hold a RefPtr to use it after the action has left the
    // list.
    return action.get();
}

void Node::stopAllActions()
{
    for (auto& action : actions_) {
        // stop leaves the entry in the list, and stopped entries, known by their null target, are
        // erased after the loop so that the iteration stays valid.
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

void Node::stopActionByTag(int tag)
{
    if (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActionsByTag(int tag)
{
    for (auto& action : actions_) {
        // Stopped actions can linger in the list while the action manager walks it; the target
        // test keeps them from being matched by tag.
        if (action->getTarget() && action->getTag() == tag) {
            action->stop();
        }
    }
    finishStoppedActions();
}

Action* Node::getActionByTag(int tag) const
{
    for (auto& action : actions_) {
        if (action->getTarget() && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const
{
    // Counts only actions with a target, since the list may still hold stopped ones.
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

void Node::setDisplayFrame(const RefPtr<RefCounted>&)
{
}

RefPtr<RefCounted> Node::getDisplayFrame() const
{
    // A plain node ignores setDisplayFrame and has no frame to report.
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
    // A listener belongs to one node at a time and must be removed before it is attached to
    // another.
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
        // The owner is cleared before the reference is dropped, so a listener held elsewhere can
        // be attached again. A listener that is not in the list is left alone.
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
