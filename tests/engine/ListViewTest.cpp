/*
 * Drives a ListView through layout, drags and flicks, and judges the result by the container's y
 * position. With y growing upwards, y is 0 when the last row is in view and view height minus
 * container height, a negative number, when the first is. The touch tests put the list in a
 * running scene, because the driver's touches and frames reach it through the Director.
 */
#include "engine/ui/ListView.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

RefPtr<Node> row(float height)
{
    auto node = Node::create();
    node->setContentSize(Size(157, height));
    return node;
}

TEST(ListViewTest, StacksItemsFromTheTopAndJumpsToTheBottom)
{
    HeadlessDriver driver;
    auto list = ListView::create(Size(158, 171));
    list->setItemSpacing(4);
    for (int i = 0; i < 5; ++i) {
        list->appendItem(row(52));
    }
    EXPECT_EQ(list->getItemCount(), 5u);
    // Spacing goes only between rows, so five rows have four gaps: 260 + 16 = 276.
    EXPECT_FLOAT_EQ(list->getContainerSize().height, 5 * 52 + 4 * 4);
    // The first row is at the top of the container, the last at its bottom; the top is in view.
    EXPECT_FLOAT_EQ(list->itemAt(0)->getBoundingBox().getMaxY(), 5 * 52 + 4 * 4);
    EXPECT_FLOAT_EQ(list->itemAt(4)->getBoundingBox().getMinY(), 0);
    // 171 - 276 = -105: the container hangs 105 units below the view, which brings its top edge
    // level with the view's.
    EXPECT_FLOAT_EQ(list->getContainerPosition().y, 171 - (5 * 52 + 4 * 4));
    list->showBottom();
    EXPECT_FLOAT_EQ(list->getContainerPosition().y, 0);
    list->clearItems();
    // An empty container keeps the height of the view instead of shrinking to 0.
    EXPECT_EQ(list->getContainerSize().height, 171);
}

TEST(ListViewTest, ADragPastTheEndSpringsBackWithBounceAndStopsWithout)
{
    for (bool bounce : { true, false }) {
        HeadlessDriver driver;
        auto scene = Scene::create();
        driver.runScene(scene);
        auto list = ListView::create(Size(158, 171));
        list->setBounces(bounce);
        for (int i = 0; i < 5; ++i) {
            list->appendItem(row(52));
        }
        scene->addChild(list);
        // Read from the list rather than worked out, so the test holds whatever the default item
        // spacing is.
        float top = list->getContainerPosition().y;
        // Dragging down at the top goes past the end only with bounce.
        ASSERT_TRUE(driver.drag(Vec2(50, 100), Vec2(50, 40), 3));
        // Comparing with the flag checks both cases: y must drop below the resting place with
        // bounce and must not without it.
        EXPECT_EQ(list->getContainerPosition().y < top, bounce);
        driver.advance(0.5);
        EXPECT_FLOAT_EQ(list->getContainerPosition().y, top);
    }
}

TEST(ListViewTest, AQuickFlickGlidesOnAndASlowDragStops)
{
    for (bool quick : { true, false }) {
        HeadlessDriver driver;
        auto scene = Scene::create();
        driver.runScene(scene);
        auto list = ListView::create(Size(158, 171));
        for (int i = 0; i < 20; ++i) {
            list->appendItem(row(52));
        }
        scene->addChild(list);
        Director& director = driver.director();
        ASSERT_TRUE(director.touchBegan(Vec2(50, 40)));
        // Three moves of 15 units, one per frame, take the finger from 40 to 85, the point where
        // it is lifted.
        for (int step = 1; step <= 3; ++step) {
            driver.advanceFrames(1);
            director.touchMoved(Vec2(50, 40 + 15.0f * static_cast<float>(step)));
        }
        if (!quick) {
            driver.advance(0.5); // the finger rests before lifting
        }
        director.touchEnded(Vec2(50, 85));
        float released = list->getContainerPosition().y;
        driver.advance(1.0);
        float after = list->getContainerPosition().y;
        if (quick) {
            EXPECT_GT(after, released + 20);
        } else {
            EXPECT_FLOAT_EQ(after, released);
        }
        // A y above 0 would show empty space under the last row, so even the glide has to end
        // there.
        EXPECT_LE(after, 0);
    }
}

} // namespace
