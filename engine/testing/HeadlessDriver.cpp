/*
 * Runs the Director without a window: it sets up a NullRenderer, moves time by hand and feeds in
 * touches. Time passes through stepTo, which keeps clock_ and the Director in step, while
 * frameIndex_ remembers the place on a grid of fixed frames. Taps on a node first ask whether a
 * player could reach it, then go to its centre as plain touches. The Director is a shared instance
 * that is reset at both ends of a driver's life, so two drivers must not overlap.
 */
#include "engine/testing/HeadlessDriver.h"

#include "engine/input/TouchListener.h"

#include "engine/input/TouchDispatcher.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {

namespace {

// Gives the readable class name without a leading "engine::", or the raw type name when demangling
// fails.
std::string typeName(const Node& node)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(node).name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) {
        name.erase(0, 8);
    }
    return name;
}

void dumpNode(const Node& node, int depth, std::string& out)
{
    // A hidden node hides its whole subtree from the dump.
    if (!node.isVisible()) {
        return;
    }
    // Only numbers go through the fixed buffer; names can have any length and are appended to the
    // string directly.
    char line[256];
    std::snprintf(line, sizeof line, " z=%d pos=(%g,%g) size=(%g,%g) opacity=%d", node.getZOrder(),
        static_cast<double>(node.getPositionX()), static_cast<double>(node.getPositionY()),
        static_cast<double>(node.getContentSize().width), static_cast<double>(node.getContentSize().height),
        node.getEffectiveOpacity());
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += typeName(node);
    if (!node.getName().empty()) {
        out += " \"" + node.getName() + "\"";
    }
    if (node.getTag() != Node::kInvalidTag) {
        out += " tag=" + std::to_string(node.getTag());
    }
    out += line;
    out += '\n';
    for (const auto& child : node.getChildren()) {
        dumpNode(*child, depth + 1, out);
    }
}

} // namespace

HeadlessDriver::HeadlessDriver(Size frameSize, Size designSize, double stepSeconds)
    : renderer_(std::make_shared<NullRenderer>())
    , stepSeconds_(stepSeconds > 0 ? stepSeconds : 1.0 / 60.0)
{
    Director::resetInstance();
    Director& d = director();
    d.setFrameSize(frameSize);
    // Without a positive design width and height, one design point is one frame pixel.
    Size design = designSize.width > 0 && designSize.height > 0 ? designSize : frameSize;
    d.setDesignResolution(design.width, design.height, FitPolicy::NoBorder);
    d.setRenderer(renderer_);
}

HeadlessDriver::~HeadlessDriver()
{
    Director::resetInstance();
}

void HeadlessDriver::runScene(const RefPtr<Scene>& scene)
{
    if (!director().getRunningScene()) {
        director().runFirstScene(scene);
        return;
    }
    director().replaceScene(scene);
    // A replaced scene gets a step of zero length, so the Director runs once while clock_ stays
    // put.
    director().stepNanos(0);
}

// Moves to an absolute time; a time that is not later is ignored, so the clock never runs back.
void HeadlessDriver::stepTo(Nanos clock)
{
    if (clock > clock_) {
        director().stepNanos(clock - clock_);
        clock_ = clock;
    }
}

// Steps through every grid frame up to the target, then takes a shorter step for what remains.
// With steps of 0.1, advance(0.25) stops at 0.1, 0.2 and 0.25, and a following advance(0.05) lands
// on frame 3 at 0.3. Frame times are multiplied from the index, not summed, so rounding errors do
// not build up.
void HeadlessDriver::advance(double seconds)
{
    Nanos target = clock_ + toNanos(seconds);
    while (clock_ + kTimeTolerance < target) {
        Nanos next = toNanos(static_cast<double>(frameIndex_ + 1) * stepSeconds_);
        if (next <= target + kTimeTolerance) {
            ++frameIndex_;
            stepTo(next);
        } else {
            stepTo(target);
        }
    }
}

// Goes to the next grid points, so the first step is shorter when the clock stands between two.
void HeadlessDriver::advanceFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        ++frameIndex_;
        stepTo(toNanos(static_cast<double>(frameIndex_) * stepSeconds_));
    }
}

void HeadlessDriver::stepOnce(double seconds)
{
    stepTo(clock_ + toNanos(seconds));
    // Later fixed frames continue from the grid point at or after the new time.
    frameIndex_ = static_cast<long long>(std::ceil(toSeconds(clock_) / stepSeconds_ - 1e-9));
}

// The touch is ended even if nobody claimed it; the result tells whether its start was claimed.
bool HeadlessDriver::tap(const Vec2& worldPoint)
{
    bool claimed = director().touchBegan(worldPoint);
    director().touchEnded(worldPoint);
    return claimed;
}

namespace {

// A node counts as being within itself.
bool isWithin(const Node* node, const Node* ancestor)
{
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// The node's own world rectangle (its content box through its transform).
Rect worldBox(const Node& node)
{
    const Size& size = node.getContentSize();
    const Vec2 a = node.localToWorld(Vec2(0, 0));
    const Vec2 b = node.localToWorld(Vec2(size.width, size.height));
    // min and abs keep the box valid for a mirrored node: corners at x 100 and 40 give a box from
    // 40 with width 60.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool shown(const Node* node)
{
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace

// An empty result means the node's centre can be tapped; otherwise it is the reason for the log.
// The node must not be null.
std::string HeadlessDriver::whyNotTappable(Node* node) const
{
    const Size& size = node->getContentSize();
    const Vec2 point = node->localToWorld(Vec2(size.width / 2, size.height / 2));
    const Rect frame(director().getVisibleOrigin(), director().getVisibleSize());
    if (!frame.containsPoint(point)) {
        return "off the frame";
    }
    if (!director().getSafeArea().containsPoint(point)) {
        return "outside the safe area";
    }
    // The first listener a touch there would reach whose node covers the point and swallows: it
    // must be the node itself, inside it, or around it.
    for (const RefPtr<TouchListener>& listener : TouchDispatcher::listenersInTouchOrder(scene())) {
        Node* owner = listener->getOwner();
        // Skips listeners that could not block the touch: no owner, not swallowing, disabled,
        // hidden through any ancestor, or not covering the point.
        if (!owner || !listener->isSwallowing() || !listener->isEnabled() || !shown(owner)
            || (!listener->claimsEverywhere() && !worldBox(*owner).containsPoint(point))) {
            continue;
        }
        // Both directions count, since the listener may belong to a part of the node or to a
        // container around it.
        if (isWithin(owner, node) || isWithin(node, owner)) {
            return "";
        }
        return "covered by \"" + owner->getName() + "\"";
    }
    // Nothing swallows the touch here, so the point is free, though perhaps nobody will claim it.
    return "";
}

bool HeadlessDriver::tap(Node* node)
{
    if (!node) {
        return false;
    }
    // A player can only touch what is on the frame, inside the safe area and not under something
    // else that takes the touch.
    const std::string why = whyNotTappable(node);
    if (!why.empty()) {
        Log::line("HeadlessDriver: \"" + node->getName() + "\" cannot be tapped: " + why);
        return false;
    }
    const Size& size = node->getContentSize();
    return tap(node->localToWorld(Vec2(size.width / 2, size.height / 2)));
}

bool HeadlessDriver::tap(std::string_view path)
{
    Node* node = find(path);
    if (!node) {
        Log::line("HeadlessDriver: no node at \"" + std::string(path) + "\"");
        return false;
    }
    return tap(node);
}

bool HeadlessDriver::drag(const Vec2& from, const Vec2& to, int moves)
{
    bool claimed = director().touchBegan(from);
    for (int i = 1; i <= moves; ++i) {
        // Runs from 1/moves to 1, so the last move lands on `to`: four moves from x 0 to 100 give
        // 25, 50, 75 and 100.
        float f = static_cast<float>(i) / static_cast<float>(moves);
        director().touchMoved(from + (to - from) * f);
    }
    director().touchEnded(to);
    return claimed;
}

// Only the first part of the path is searched for in the whole tree, and only after childAtPath
// fails on the root. For "Panel/List/Row" the rest, "List/Row", must then match as a path from the
// node found.
Node* HeadlessDriver::find(std::string_view path) const
{
    Scene* root = scene();
    if (!root || path.empty()) {
        return nullptr;
    }
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    Node* node = root->childAtPath(first);
    if (!node) {
        node = root->findDescendant(first);
    }
    if (!node || slash == std::string_view::npos) {
        return node;
    }
    return node->childAtPath(path.substr(slash + 1));
}

std::string HeadlessDriver::dumpTree() const
{
    std::string out;
    if (Scene* root = scene()) {
        dumpNode(*root, 0, out);
    }
    return out;
}

} // namespace engine
