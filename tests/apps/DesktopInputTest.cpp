#include "DesktopInput.h"

#include "compose/GameApp.h"
#include "engine/core/Director.h"

#include "SyntheticEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using synthetic::mouseButton;
using synthetic::windowEvent;

using Kind = DesktopInputEvent::Kind;

// The Director as the launch leaves it for this frame: the game's design size, no-border fit.
engine::Director& directorFor(const engine::Size& frame)
{
    // Starts from a new Director, so no frame size or fit is left from the case before. A
    // reference returned by an earlier call must not be used after this.
    engine::Director::resetInstance();
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(frame);
    const engine::Size design = GameApp::designSizeFor(frame);
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    return director;
}

class DesktopInputTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::resetInstance(); }
};

TEST_F(DesktopInputTest, AClickBecomesATouchInDesignPointsWithTheOriginAtTheLowerLeft)
{
    struct Case {
        engine::Size frame;
        engine::Vec2 windowPoint;
        engine::Vec2 pixelsPerPoint;
        engine::Vec2 design;
    };
    // A window point is multiplied by the pixels per point, divided by the frame's scale and
    // flipped in y. In the HiDPI row (284, 160) is pixel (568, 320); the scale is 2272 / 1136 = 2,
    // which gives (284, 160) again, and y becomes 640 - 160 = 480. In the 2:1 row the scale is
    // 2400 / 1280 = 1.875, so x 2400 ends at 1280.
    const Case cases[] = {
        { { 1136, 640 }, { 0, 0 }, { 1, 1 }, { 0, 640 } }, // top-left corner
        { { 1136, 640 }, { 1136, 640 }, { 1, 1 }, { 1136, 0 } }, // bottom-right corner
        { { 2272, 1280 }, { 1136, 640 }, { 1, 1 }, { 568, 320 } }, // twice the base: the centre
        { { 2400, 1200 }, { 2400, 0 }, { 1, 1 }, { 1280, 640 } }, // 2:1 gets 1280 x 640
        { { 2048, 1536 }, { 0, 1536 }, { 1, 1 }, { 0, 0 } }, // 4:3 gets 1136 x 852
        { { 2048, 1536 }, { 1024, 768 }, { 1, 1 }, { 568, 426 } },
        // A HiDPI window: 1136 x 640 points drawn on 2272 x 1280 pixels.
        { { 2272, 1280 }, { 284, 160 }, { 2, 2 }, { 284, 480 } },
    };
    for (const Case& c : cases) {
        engine::Director& director = directorFor(c.frame);
        const DesktopInputEvent down
            = DesktopInput::translate(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.windowPoint.x),
                                          static_cast<int>(c.windowPoint.y)),
                c.pixelsPerPoint, director);
        EXPECT_EQ(down.kind, Kind::TouchBegan);
        EXPECT_NEAR(down.point.x, c.design.x, 0.01) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(down.point.y, c.design.y, 0.01) << c.frame.width << "x" << c.frame.height;
    }
}

TEST_F(DesktopInputTest, OnlyTheLeftButtonIsAFingerAndOnlyAHeldOneDrags)
{
    engine::Director& director = directorFor({ 1136, 640 });
    // A release counts without a press before it, because each event is translated on its own.
    EXPECT_EQ(DesktopInput::translate(mouseButton(SDL_MOUSEBUTTONUP, 10, 10), { 1, 1 }, director).kind,
        Kind::TouchEnded);
    EXPECT_EQ(DesktopInput::translate(
                  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), { 1, 1 }, director)
                  .kind,
        Kind::None);

    // Zeroed, so the button state says that no button is held. The state is a set of bits, one for
    // each button.
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 40;
    EXPECT_EQ(DesktopInput::translate(motion, { 1, 1 }, director).kind, Kind::None) << "hovering";
    motion.motion.state = SDL_BUTTON_LMASK;
    const DesktopInputEvent drag = DesktopInput::translate(motion, { 1, 1 }, director);
    EXPECT_EQ(drag.kind, Kind::TouchMoved);
    // 40 points below the top of a 640-point design is y 600.
    EXPECT_NEAR(drag.point.y, 600, 0.01);
}

TEST_F(DesktopInputTest, WindowKeyboardAndQuitEvents)
{
    engine::Director& director = directorFor({ 1136, 640 });
    struct Case {
        SDL_Event event;
        Kind kind;
    };
    SDL_Event backspace {};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    SDL_Event enter = backspace;
    // The keypad's Enter; it must give the same kind as the main Return key.
    enter.key.keysym.sym = SDLK_KP_ENTER;
    SDL_Event letter = backspace;
    // If the key press gave text too, each letter would be entered twice.
    letter.key.keysym.sym = SDLK_a; // letters arrive as text input
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    // Maximised counts as foreground because a minimised window can come back that way. Losing the
    // focus gives no event, so the game is not paused while another window is in front.
    const Case cases[] = {
        { windowEvent(SDL_WINDOWEVENT_MINIMIZED), Kind::Background },
        { windowEvent(SDL_WINDOWEVENT_RESTORED), Kind::Foreground },
        { windowEvent(SDL_WINDOWEVENT_MAXIMIZED), Kind::Foreground },
        { windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::Resized },
        { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Kind::None },
        { backspace, Kind::Backspace },
        { enter, Kind::Return },
        { letter, Kind::None },
        { quit, Kind::Quit },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopInput::translate(c.event, { 1, 1 }, director).kind, c.kind) << int(c.kind);
    }

    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8, in which each accented letter takes two bytes, and it must come through
    // byte for byte. A hex escape runs on as long as hex digits follow, and the "t" ends it; a
    // letter from a to f in that place would be read as part of the escape.
    SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof(text.text.text));
    const DesktopInputEvent typed = DesktopInput::translate(text, { 1, 1 }, director);
    EXPECT_EQ(typed.kind, Kind::Text);
    EXPECT_EQ(typed.text, "\xC3\xA9t\xC3\xA9");
}

} // namespace
