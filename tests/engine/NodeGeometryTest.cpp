/*
 * Checks the arithmetic of Node without drawing anything: mapping points between local, parent and
 * world space, and passing opacity and colour down the tree. Y grows upwards and positive rotation
 * is clockwise. Most checks are tables whose rows carry a label that is printed on failure.
 */
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Rotation goes through floating-point sines and cosines, so points are compared within a
// tolerance instead of exactly.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST(NodeGeometry, WorldTransformAppliesAnchorScaleAndClockwiseRotation)
{
    struct Case {
        const char* what;
        Size size;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY, rotation;
        Vec2 local;
        Vec2 world;
    };
    // A point is taken relative to the anchor, scaled, rotated and then moved by the position. In
    // the last row the anchor lies at (40, 0), so (0, 20) becomes (-40, 20), scaled (-80, 20),
    // turned by 180 degrees (80, -20), and with the position added (90, -10).
    const Case cases[] = {
        { "plain offset", { 10, 10 }, { 0, 0 }, { 5, 7 }, 1, 1, 0, { 1, 2 }, { 6, 9 } },
        { "centre anchor", { 100, 50 }, { 0.5f, 0.5f }, { 200, 100 }, 1, 1, 0, { 50, 25 }, { 200, 100 } },
        { "scaled about the anchor", { 100, 50 }, { 0.5f, 0.5f }, { 200, 100 }, 2, 3, 0, { 100, 50 },
            { 300, 175 } },
        { "rotated 90 clockwise", { 100, 50 }, { 0, 0 }, { 0, 0 }, 1, 1, 90, { 10, 0 }, { 0, -10 } },
        { "rotated about the centre", { 100, 100 }, { 0.5f, 0.5f }, { 0, 0 }, 1, 1, 90, { 100, 50 },
            { 0, -50 } },
        { "all at once", { 40, 20 }, { 1, 0 }, { 10, 10 }, 2, 1, 180, { 0, 20 }, { 90, -10 } },
    };
    for (const Case& c : cases) {
        auto node = Node::create();
        node->setContentSize(c.size);
        node->setAnchor(c.anchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->localToWorld(c.local), c.world, c.what);
        // The same row read backwards checks the inverse, which exists because no row has a scale
        // of 0.
        expectNear(node->worldToLocal(c.world), c.local, c.what);
    }
}

TEST(NodeGeometry, NestedNodesRoundTripAndBoundingBoxIsInParentSpace)
{
    auto outer = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(0.5f);
    outer->setRotation(30);
    auto inner = Node::create();
    inner->setContentSize({ 60, 40 });
    inner->setAnchor({ 0.5f, 0.5f });
    inner->setPosition(20, -10);
    inner->setRotation(-75);
    inner->setScaleY(1.5f);
    outer->addChild(inner);

    // The origin, the far corner and a point outside the node: conversion is not limited to the
    // content area.
    for (Vec2 p : { Vec2(0, 0), Vec2(60, 40), Vec2(-13.5f, 7.25f) }) {
        expectNear(inner->worldToLocal(inner->localToWorld(p)), p, "round trip");
    }
    // The zero vector in anchored space is the anchor point itself, which sits at the node's
    // position in its parent's space.
    expectNear(inner->anchoredToWorld(Vec2()), outer->localToWorld({ 20, -10 }), "anchor in world");

    auto box = Node::create();
    box->setContentSize({ 40, 20 });
    box->setAnchor({ 0.5f, 0.5f });
    box->setPosition(100, 100);
    box->setRotation(90);
    // A quarter turn swaps the sides of the 40 by 20 box around its centre (100, 100), so it spans
    // x from 90 to 110 and y from 80 to 120.
    Rect bounds = box->getBoundingBox();
    EXPECT_NEAR(bounds.origin.x, 90, 1e-3);
    EXPECT_NEAR(bounds.origin.y, 80, 1e-3);
    EXPECT_NEAR(bounds.size.width, 20, 1e-3);
    EXPECT_NEAR(bounds.size.height, 40, 1e-3);
    // Both points are 19 units from the centre. Upwards that is within the turned half height of
    // 20, sideways it is beyond the half width of 10.
    EXPECT_TRUE(box->hitTest({ 100, 119 }));
    EXPECT_FALSE(box->hitTest({ 119, 100 }));
}

TEST(NodeAppearance, OpacityAndColourCascadeOnlyThroughEnabledParents)
{
    EXPECT_FALSE(Node::create()->opacityCascades());
    EXPECT_FALSE(Node::create()->colorCascades());
    struct Case {
        const char* what;
        bool cascadeOpacity, cascadeColor;
        std::uint8_t parentOpacity, childOpacity;
        std::uint8_t expectedChildOpacity, expectedGrandchildOpacity;
        Rgb expectedChildColor;
    };
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. In the third row the
    // parent's opacity of 0 has no effect, because the parent does not cascade.
    const Case cases[] = {
        { "both cascade", true, true, 128, 128, 64, 64, { 128, 0, 255 } },
        { "opacity only", true, false, 128, 255, 128, 128, { 255, 255, 255 } },
        { "nothing cascades", false, false, 0, 200, 200, 200, { 255, 255, 255 } },
        { "transparent parent", true, false, 0, 255, 0, 0, { 255, 255, 255 } },
    };
    for (const Case& c : cases) {
        auto parent = Node::create();
        auto child = Node::create();
        auto grandchild = Node::create();
        parent->setOpacityCascades(c.cascadeOpacity);
        parent->setColorCascades(c.cascadeColor);
        // The child cascades in each row, so the grandchild, with its own opacity untouched, ends
        // up with the child's effective value.
        child->setOpacityCascades(true);
        parent->addChild(child);
        child->addChild(grandchild);
        // Values set before and after attaching must end the same.
        parent->setColor({ 128, 0, 255 });
        parent->setOpacity(c.parentOpacity);
        child->setOpacity(c.childOpacity);
        EXPECT_EQ(child->getEffectiveOpacity(), c.expectedChildOpacity) << c.what;
        EXPECT_EQ(grandchild->getEffectiveOpacity(), c.expectedGrandchildOpacity) << c.what;
        EXPECT_EQ(child->getEffectiveColor(), c.expectedChildColor) << c.what;
        // Cascading changes only the effective value; the opacity set on the child itself must
        // stay as it was.
        EXPECT_EQ(child->getOpacity(), c.childOpacity) << c.what;

        auto late = Node::create();
        child->addChild(late);
        EXPECT_EQ(late->getEffectiveOpacity(), c.expectedChildOpacity) << c.what << ": a child added later";
    }
}

} // namespace
