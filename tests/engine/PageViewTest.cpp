/*
 * Checks a PageView of three pages, each as large as the view: its layout, programmed glides and
 * swipes. The container's y tells which page shows, rising by 525 for each page further down. Page
 * turns are counted through the callback, which separates turns made by the finger from those made
 * by code.
 */
#include "engine/ui/PageView.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene_ = Scene::create();
        driver_.runScene(scene_);
        view_ = PageView::create(Size(764, 525));
        view_->setPosition(100, 50);
        view_->setPageTurnCallback([this](PageView&) { ++turns_; });
        for (int i = 0; i < 3; ++i) {
            auto page = Node::create();
            page->setContentSize(Size(764, 525));
            view_->appendPage(page);
        }
        scene_->addChild(view_);
    }

    HeadlessDriver driver_;
    RefPtr<Scene> scene_;
    RefPtr<PageView> view_;
    int turns_ = 0;
};

TEST_F(PageViewTest, VerticalPagesRunFromTheTopDown)
{
    EXPECT_EQ(view_->getContainerSize(), Size(764, 3 * 525));
    EXPECT_EQ(view_->getCurrentPage(), 0u);
    // Page 0 is at the top of a container 1575 high, so two page heights lie below the view: y =
    // -1050.
    EXPECT_EQ(view_->getContainerPosition(), Vec2(0, -2 * 525));
    // The first page fills the view: its corner is at the view's corner in the world.
    EXPECT_EQ(view_->pageAt(0)->localToWorld(Vec2()), Vec2(100, 50));
    EXPECT_EQ(view_->pageAt(1)->localToWorld(Vec2()), Vec2(100, 50 - 525));
}

TEST_F(PageViewTest, ScrollToPageTakesItsDurationAndCallsNoPageTurn)
{
    view_->glideToPage(1, 0.3f);
    // The current page is the target as soon as the glide starts, while the container is still
    // moving.
    EXPECT_EQ(view_->getCurrentPage(), 1u);
    driver_.advance(0.15);
    float halfway = view_->getContainerPosition().y;
    EXPECT_GT(halfway, -2 * 525.0f);
    EXPECT_LT(halfway, -525.0f);
    EXPECT_TRUE(view_->isGliding());
    // 0.15 + 0.2 s is past the 0.3 s of the glide, so it must have arrived.
    driver_.advance(0.2);
    EXPECT_FLOAT_EQ(view_->getContainerPosition().y, -525);
    EXPECT_FALSE(view_->isGliding());
    EXPECT_EQ(turns_, 0);
}

TEST_F(PageViewTest, SwipesTurnOnePageAndShortOnesSettleBack)
{
    struct Swipe {
        float dy;
        std::size_t page;
        int turns;
    };
    // Up brings the next page; a short swipe stays; at either end the page stays.
    const Swipe swipes[] = { { 200, 1, 1 }, { 40, 1, 1 }, { 300, 2, 2 }, { 300, 2, 2 }, { -200, 1, 3 } };
    for (const Swipe& s : swipes) {
        ASSERT_TRUE(driver_.drag(Vec2(400, 300), Vec2(400, 300 + s.dy), 4));
        // Gives the page time to settle before its position is compared exactly.
        driver_.advance(0.5);
        EXPECT_EQ(view_->getCurrentPage(), s.page) << s.dy;
        EXPECT_FLOAT_EQ(view_->getContainerPosition().y, view_->containerPositionOfPage(s.page).y);
        EXPECT_EQ(turns_, s.turns);
    }
}

} // namespace
