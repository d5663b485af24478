/*
 * Looks up nodes in the running scene, taps them through the Director and lists what is visible.
 * Lookups ignore visibility, so callers pair them with the shown check, and no state is kept
 * between calls.
 */
#include "ScreenTaps.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

void appendNames(const engine::Node& node, int depth, std::string& out)
{
    if (!node.isVisible()) {
        return;
    }
    if (!node.getName().empty()) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += node.getName() + "\n";
        // Only named nodes indent their children: a "title" under an unnamed parent inside "popup"
        // gets two spaces, not four.
        ++depth;
    }
    for (const auto& child : node.getChildren()) {
        appendNames(*child, depth, out);
    }
}

} // namespace

engine::Node* ScreenTaps::find(std::string_view path)
{
    engine::Scene* root = engine::Director::getInstance().getRunningScene();
    if (!root || path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The scene's direct children win over a deeper node of the same name.
    engine::Node* node = root->childAtPath(first);
    if (!node) {
        node = root->findDescendant(first);
    }
    if (!node || slash == std::string_view::npos) {
        return node;
    }
    return node->childAtPath(path.substr(slash + 1));
}

engine::Node* ScreenTaps::within(engine::Node* node, std::string_view name)
{
    return node ? node->findDescendant(name) : nullptr;
}

bool ScreenTaps::shown(const engine::Node* node)
{
    // Null skips the loop and counts as shown, so callers test the pointer themselves.
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ScreenTaps::tap(engine::Node* node)
{
    if (!node) {
        return false;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 centre = node->localToWorld(engine::Vec2(size.width / 2, size.height / 2));
    // The node isn't read after this call, so a listener may remove it; the release follows even
    // an unclaimed touch.
    const bool claimed = director.touchBegan(centre);
    director.touchEnded(centre);
    return claimed;
}

std::string ScreenTaps::visibleNames()
{
    std::string out;
    if (engine::Scene* root = engine::Director::getInstance().getRunningScene()) {
        appendNames(*root, 0, out);
    }
    return out;
}
