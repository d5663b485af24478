#include "engine/ui/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/ScrollView.h"

#include "TestPictures.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enginetest::writeSolidPng(dir_.file("normal.png"), 100, 40, 0xFF2080FF));
        ASSERT_TRUE(enginetest::writeSolidPng(dir_.file("off.png"), 100, 40, 0xFF808080));
        scene_ = Scene::create();
        driver_.runScene(scene_);
    }
    // The shared cache outlives a single test, while the picture files belong to this test's
    // directory, so nothing loaded here may stay in it.
    void TearDown() override { TextureCache::shared().clear(); }

    RefPtr<Button> addButton(Vec2 at, float zoom)
    {
        auto button = Button::create(dir_.file("normal.png"), "", dir_.file("off.png"));
        button->setPosition(at);
        button->setPressZoom(zoom);
        button->setClickCallback([this](Button&) { ++clicks_; });
        scene_->addChild(button);
        return button;
    }

    // The picture shown now (the holder's visible child).
    static std::string shownPicture(const Button& button)
    {
        for (const auto& child : button.getPictureHolder()->getChildren()) {
            // Children that are not sprites are skipped. If no sprite is visible the result is an
            // empty string, which matches no picture's path.
            if (auto* sprite = dynamic_cast<Sprite*>(child.get()); sprite && sprite->isVisible()) {
                return sprite->getFrame()->getName();
            }
        }
        return {};
    }

    // Declared first and so destroyed last, after the scene and driver that use its pictures.
    enginetest::TestTempDirectory dir_;
    HeadlessDriver driver_;
    RefPtr<Scene> scene_;
    int clicks_ = 0;
};

TEST_F(ButtonTest, PressZoomScalesWhilePressedAndATapClicksOnce)
{
    struct Case {
        float zoom;
        float pressedScale;
    };
    // The pressed scale is 1 plus the zoom: -0.1 shrinks to 0.9, 0.05 grows to 1.05 and 0 changes
    // nothing.
    for (Case c : { Case { -0.1f, 0.9f }, Case { 0.05f, 1.05f }, Case { 0, 1 } }) {
        clicks_ = 0;
        auto button = addButton(Vec2(200, 200), c.zoom);
        EXPECT_EQ(button->getContentSize(), Size(100, 40));
        Director& director = driver_.director();
        EXPECT_TRUE(director.touchBegan(Vec2(230, 210)));
        EXPECT_TRUE(button->isPressed());
        EXPECT_FLOAT_EQ(button->getPictureHolder()->getScale(), c.pressedScale);
        // Sliding off un-highlights; coming back highlights again; lifting there clicks.
        director.touchMoved(Vec2(400, 400));
        EXPECT_FLOAT_EQ(button->getPictureHolder()->getScale(), 1);
        director.touchMoved(Vec2(210, 200));
        director.touchEnded(Vec2(210, 200));
        EXPECT_FLOAT_EQ(button->getPictureHolder()->getScale(), 1);
        EXPECT_EQ(clicks_, 1) << "zoom " << c.zoom;
        // Clears the spot, so the next round's touches can meet only its own button.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, ReleasingOffTheButtonDoesNotClick)
{
    addButton(Vec2(200, 200), -0.1f);
    // The drag still counts as handled, because the button took the touch when it began.
    EXPECT_TRUE(driver_.drag(Vec2(200, 200), Vec2(500, 200)));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, DisabledOrUntouchableButtonsLetTouchesThrough)
{
    int below = 0;
    auto under = Button::create(dir_.file("normal.png"));
    under->setPosition(200, 200);
    under->setClickCallback([&](Button&) { ++below; });
    scene_->addChild(under);
    // Added after the other button at the same place, so it lies on top and gets touches first
    // whenever it accepts them.
    auto button = addButton(Vec2(200, 200), -0.1f);
    std::vector<Button::TouchPhase> phases;
    button->setTouchCallback([&](Button&, Button::TouchPhase phase) { phases.push_back(phase); });

    button->setEnabled(false);
    EXPECT_EQ(shownPicture(*button), dir_.file("off.png"));
    EXPECT_TRUE(driver_.tap(Vec2(200, 200)));
    button->setEnabled(true);
    EXPECT_EQ(shownPicture(*button), dir_.file("normal.png"));
    button->setTouchable(false);
    EXPECT_TRUE(driver_.tap(Vec2(200, 200)));
    EXPECT_EQ(clicks_, 0);
    // One tap fell through while the top button was disabled and one while it was untouchable.
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(phases.empty());

    button->setTouchable(true);
    EXPECT_TRUE(driver_.tap(Vec2(200, 200)));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(below, 2);
    EXPECT_EQ(phases, (std::vector { Button::TouchPhase::Began, Button::TouchPhase::Ended }));
}

TEST_F(ButtonTest, ATestTapsOnlyWhatAPlayerCouldTouch)
{
    // On the frame and uncovered: tapped.
    auto shown = addButton(Vec2(300, 300), 0);
    EXPECT_EQ(driver_.whyNotTappable(shown.get()), "");
    EXPECT_TRUE(driver_.tap(shown.get()));
    EXPECT_EQ(clicks_, 1);

    // Off the frame, and outside a safe area that cuts the left edge: refused, nothing clicked.
    auto off = addButton(Vec2(3000, 300), 0);
    EXPECT_EQ(driver_.whyNotTappable(off.get()), "off the frame");
    driver_.director().setSafeArea(Rect(200, 0, 900, 640));
    auto left = addButton(Vec2(100, 300), 0);
    EXPECT_EQ(driver_.whyNotTappable(left.get()), "outside the safe area");
    driver_.director().setSafeArea(std::nullopt);
    EXPECT_FALSE(driver_.tap(off.get()));
    EXPECT_EQ(clicks_, 1);

    // Under a modal layer that takes every touch: refused; the layer's own buttons are tapped.
    auto modal = ModalLayer::create();
    modal->setName("popup");
    scene_->addChild(modal, 10);
    EXPECT_EQ(driver_.whyNotTappable(shown.get()), "covered by \"popup\"");
    EXPECT_FALSE(driver_.tap(shown.get()));
    auto inside = Button::create(dir_.file("normal.png"));
    inside->setPosition(Vec2(300, 300));
    inside->setClickCallback([this](Button&) { clicks_ += 10; });
    modal->addChild(inside);
    EXPECT_TRUE(driver_.tap(inside.get()));
    EXPECT_EQ(clicks_, 11);
}

TEST_F(ButtonTest, TitleAndFixedSizeWithNineSlice)
{
    auto button = Button::create(dir_.file("normal.png"));
    // In the 100 x 40 picture this centre leaves borders 20 wide at the left and right and 10 high
    // at the top and bottom.
    button->setNineSlice(true, Rect(20, 10, 60, 20));
    button->setSizeFromPicture(false);
    button->setContentSize(Size(200, 58));
    button->setTitleFont("fonts/NotoSansDisplay-Bold.ttf", 35);
    button->setTitle("RESTORE");
    // A width of 0 takes the button's width, so the label becomes 200 x 50, centred at (200 / 2,
    // 58 / 2).
    button->setTitleBox(Size(0, 50));
    ASSERT_TRUE(button->titleLabel());
    EXPECT_EQ(button->getContentSize(), Size(200, 58));
    EXPECT_EQ(button->titleLabel()->getContentSize(), Size(200, 50));
    EXPECT_EQ(button->titleLabel()->getPosition(), Vec2(100, 29));
    EXPECT_EQ(button->getTitle(), "RESTORE");
}

TEST_F(ButtonTest, ADragThatStartsOnAButtonScrollsTheViewInstead)
{
    auto view = ScrollView::create(Size(300, 300), ScrollView::Direction::Horizontal);
    view->setContainerSize(Size(1000, 300));
    scene_->addChild(view);
    auto button = Button::create(dir_.file("normal.png"));
    button->setPosition(150, 150);
    button->setClickCallback([this](Button&) { ++clicks_; });
    view->addContent(button);

    EXPECT_TRUE(driver_.drag(Vec2(150, 150), Vec2(50, 150), 5));
    EXPECT_EQ(clicks_, 0);
    // The drag covers 100 in 5 steps of 20. The first step does not move the container, so it ends
    // at -80 and not at -100.
    EXPECT_FLOAT_EQ(view->getContainerPosition().x, -100 + 100 / 5.0f);
    // Outside the view's clip the button hears nothing.
    button->setPosition(700, 150);
    // Undoes the scroll from the drag. The button at 700 then lies well outside the 300 wide view.
    view->showLeft();
    EXPECT_FALSE(driver_.tap(Vec2(700 + 0.0f, 150)));
    EXPECT_EQ(clicks_, 0);
}

} // namespace
