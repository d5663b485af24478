#pragma once
// The screen sweep: every sweep size with a fresh harness, panels on the window, and every button a
// player could tap within reach.

#include "LayoutCheck.h"
#include "PhoneSizes.h"
#include "ScreenTestSupport.h"

#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace screentest {

/// Whether `inner` lies inside `outer`, allowing half a point for rounding.
inline bool liesInside(const engine::Rect& inner, const engine::Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMinY() >= outer.getMinY() - 0.5f
        && inner.getMaxX() <= outer.getMaxX() + 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

/// The node lies wholly on the window.
inline void expectOnScreen(const engine::Node* node, const std::string& what)
{
    ASSERT_NE(node, nullptr) << what;
    const engine::Director& director = engine::Director::getInstance();
    const engine::Rect window(engine::Vec2(), director.getWindowSize());
    EXPECT_TRUE(liesInside(worldBox(*node), window)) << what << " is not wholly on the window";
}

namespace detail {

inline bool shownAll(const engine::Node& node)
{
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// Scrolled out of its scroll view (a card on the other page, a row below the list's view): a player
// brings it in before tapping it, so it is not held to the frame now.
inline bool scrolledAway(const engine::Node& node)
{
    const engine::Rect box = worldBox(node);
    const engine::Vec2 middle(box.getMidX(), box.getMidY());
    for (const engine::Node* n = node.getParent(); n; n = n->getParent()) {
        if (dynamic_cast<const engine::ScrollView*>(n) && !worldBox(*n).containsPoint(middle)) {
            return true;
        }
    }
    return false;
}

inline void checkTappables(const engine::HeadlessDriver& driver, engine::Node& node, const std::string& what, int& found)
{
    if (!node.isVisible()) {
        return;
    }
    if (auto* button = dynamic_cast<engine::Button*>(&node);
        button && button->isEnabled() && button->isTouchable() && shownAll(*button) && !scrolledAway(*button)) {
        ++found;
        const std::string name = what + " / \"" + button->getName() + "\"";
        const engine::Rect box = worldBox(*button);
        EXPECT_TRUE(liesInside(box, engine::Director::getInstance().getSafeArea()))
            << name << " is not wholly inside the safe area";
        const std::string why = driver.whyNotTappable(button);
        EXPECT_EQ(why, "") << name << " cannot be tapped";
        // Its words stay on it.
        for (const engine::RefPtr<engine::Node>& child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->isVisible()
                && !label->getText().empty()) {
                EXPECT_TRUE(liesInside(worldBox(*label), box))
                    << name << ": its text \"" << label->getText() << "\" runs off it";
            }
        }
    }
    for (const engine::RefPtr<engine::Node>& child : node.getChildren()) {
        checkTappables(driver, *child, what, found);
    }
}

} // namespace detail

/// Every button under `root` a player could tap now (shown, enabled and taking touches) lies wholly
/// inside the safe area, is not covered at its middle by another node that takes the touch, and holds
/// its own words. Unless `mayHaveNone`, at least one such button must be there (a check that finds
/// nothing has looked in the wrong place).
inline void expectTappablesReachable(
    const engine::HeadlessDriver& driver, engine::Node* root, const std::string& what, bool mayHaveNone = false)
{
    ASSERT_NE(root, nullptr) << what;
    int found = 0;
    detail::checkTappables(driver, *root, what, found);
    if (!mayHaveNone) {
        EXPECT_GT(found, 0) << what << " has no button to tap";
    }
}

/// What a player can touch now: the topmost modal layer (a popup, an offer, a dialog) if one is up,
/// else the whole scene.
inline engine::Node* topLayer(engine::Node& scene)
{
    for (const engine::RefPtr<engine::TouchListener>& listener : engine::TouchDispatcher::listenersInTouchOrder(&scene)) {
        engine::Node* owner = listener->getOwner();
        if (owner && listener->isEnabled() && listener->isSwallowing() && listener->claimsEverywhere()
            && detail::shownAll(*owner)) {
            return owner;
        }
    }
    return &scene;
}

/// Runs `check(harness, size)` once per size with a fresh screen harness for it: the frame, the design
/// size of the game's own rule and the size's safe area.
template <typename Check, typename Sizes> void forEachSize(const Sizes& sizes, const Check& check)
{
    for (const PhoneSize& size : sizes) {
        SCOPED_TRACE(std::to_string(int(size.frame.width)) + "x" + std::to_string(int(size.frame.height))
            + (size.safe ? " with insets" : ""));
        ScreenHarness harness(size.frame);
        const engine::Size design = GameApp::designSizeFor(size.frame);
        harness.driver.director().setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
        harness.driver.director().setSafeArea(size.safe);
        check(harness, size);
    }
}

} // namespace screentest
