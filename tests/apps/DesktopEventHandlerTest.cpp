#include "../app/ScreenTestSupport.h"

#include "DesktopEventHandler.h"
#include "DesktopInput.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "compose/GameApp.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/EditBox.h"
#include "lobby/RestoreDialog.h"
#include "lobby/SettingsLayer.h"

#include "SyntheticEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using synthetic::mouseButton;
using synthetic::windowEvent;

using screentest::ScreenHarness;

// A launched game with the window's events fed through the same translate-and-apply path as the loop.
class DesktopEventHandlerTest : public ::testing::Test {
protected:
    DesktopEventHandlerTest()
        : harness({ 2048, 1536 })
    {
        // A plain first screen: the window's events are what is under test.
        ScreenRegistry::scenes().loading = [](bool) {
            // Must be registered before launch(), which opens this scene.
            return makeScene<Common>();
        };
        app.launch();
        // Drops whatever the launch asked of the audio, so the tests can compare complete call
        // lists.
        harness.audio->clearCalls();
    }
    ~DesktopEventHandlerTest() override { ScreenRegistry::reset(); }

    bool feed(const SDL_Event& event)
    {
        // One pixel per window point, so event positions count as pixels here.
        return handler.apply(DesktopInput::translate(event, { 1, 1 }, harness.driver.director()));
    }

    // The order matters: members are built from the top down and destroyed from the bottom up, so
    // the handler is gone before the app it refers to, and the app before the harness.
    ScreenHarness harness;
    GameApp app;
    DesktopEventHandler handler { app };
};

TEST_F(DesktopEventHandlerTest, MinimiseStopsTheGameOnceAndRestoreResumesItOnce)
{
    engine::Director& director = harness.driver.director();
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    // The second minimise is accepted but must change nothing: the call list below holds a single
    // pause pair.
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_FALSE(director.isLoopRunning());
    EXPECT_TRUE(handler.inBackground());
    EXPECT_EQ(harness.audio->callNames(), (std::vector<std::string> { "pauseMusic", "pauseAllEffects" }));

    const std::uint64_t frames = director.getFrameCount();
    director.step(1.0 / 60);
    EXPECT_EQ(director.getFrameCount(), frames) << "a minimised game does not step";

    harness.audio->clearCalls();
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_RESTORED)));
    // Both events mean "foreground". The first has already ended the background state, so the
    // second finds nothing to resume.
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_MAXIMIZED))); // a restore that also maximises
    EXPECT_TRUE(director.isLoopRunning());
    EXPECT_FALSE(handler.inBackground());
    EXPECT_EQ(harness.audio->callNames(), (std::vector<std::string> { "resumeMusic", "resumeAllEffects" }));

    harness.audio->clearCalls();
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_MAXIMIZED)));
    EXPECT_TRUE(harness.audio->calls().empty()) << "maximising a window in the foreground resumes nothing";
}

TEST_F(DesktopEventHandlerTest, AClickReachesTheNodeUnderItAndNotWhileMinimised)
{
    // 2048 x 1536 pixels show 1136 x 852 design points; pixel (1024, 1152) is design (568, 213).
    std::vector<engine::Vec2> began;
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch& touch) {
        began.push_back(touch.location);
        // Returning true claims the touch for this listener.
        return true;
    };
    harness.driver.scene()->addTouchListener(listener);

    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1024, 1152)));
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 1024, 1152)));
    ASSERT_EQ(began.size(), 1u);
    // Across, 1024 * 1136 / 2048 = 568. Upwards, the window counts from the top and the design
    // from the bottom: 852 - 1152 * 852 / 1536 = 852 - 639 = 213.
    EXPECT_NEAR(began[0].x, 568, 0.01);
    EXPECT_NEAR(began[0].y, 213, 0.01);

    feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1024, 1152));
    // Still the one touch from before: the press while minimised was dropped.
    EXPECT_EQ(began.size(), 1u);
}

TEST_F(DesktopEventHandlerTest, TypingGoesToTheFocusedEditBoxOnlyAndQuitEndsTheLoop)
{
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    // The event's text is a fixed array; SDL_strlcpy cuts at its size and always ends it with a
    // zero.
    SDL_strlcpy(text.text.text, "ab", sizeof(text.text.text));
    EXPECT_TRUE(feed(text)) << "no box is focused: the text goes nowhere";

    auto box = engine::EditBox::create({ 200, 40 }, "");
    int returns = 0;
    box->setReturnCallback([&](engine::EditBox&) { ++returns; });
    harness.driver.scene()->addChild(box);
    box->beginEditing();
    SDL_Event backspace {};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    // Copying the backspace event keeps its key-down type, so only the key has to change.
    SDL_Event enter = backspace;
    enter.key.keysym.sym = SDLK_RETURN;

    feed(text);
    feed(text);
    feed(backspace);
    // Twice "ab" makes "abab", and the backspace takes the last letter.
    EXPECT_EQ(box->getText(), "aba");
    feed(enter);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(box->isEditing());
    feed(text);
    EXPECT_EQ(box->getText(), "aba") << "after Return the box no longer takes text";

    SDL_Event quit {};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(feed(quit));
}

TEST_F(DesktopEventHandlerTest, ClicksAndTypingInTheWindowFillTheRestoreDialog)
{
    // A click at a node's centre: design points to window pixels (2048 x 1536 shows 1136 x 852).
    auto click = [this](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The bounding box is in the parent's coordinates, so it is the parent that converts its
        // centre to world points.
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre = node->getParent()->localToWorld(
            engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        // The reverse of the conversion a click goes through: scale up to pixels and flip y.
        // Cutting off the fraction moves the click by less than a pixel, which does not matter at
        // a node's centre.
        const int x = static_cast<int>(centre.x * 2048 / 1136);
        const int y = static_cast<int>((852 - centre.y) * 1536 / 852);
        feed(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
        feed(mouseButton(SDL_MOUSEBUTTONUP, x, y));
    };
    auto typed = [this](const char* text) {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        feed(event);
    };
    auto* settings
        = dynamic_cast<SettingsLayer*>(ScreenRegistry::popups().settings(*harness.driver.scene(), nullptr));
    ASSERT_NE(settings, nullptr);
    harness.driver.advance(0.5);
    settings->showRestore();
    auto* dialog = dynamic_cast<RestoreDialog*>(harness.driver.find("restore"));
    ASSERT_NE(dialog, nullptr);

    click(dialog->supportIdBox());
    typed("1234");
    // The box keeps nine characters: "1234" and "56789" fill it, and "x0" is left out.
    typed("56789x0");
    // The second click has to move the focus, or "12" would go to the support id box and the level
    // box would stay empty.
    click(dialog->levelBox());
    typed("12");
    EXPECT_EQ(dialog->supportIdBox()->getText(), "123456789");
    EXPECT_EQ(dialog->levelBox()->getText(), "12");
}

} // namespace
