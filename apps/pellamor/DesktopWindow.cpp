#include "DesktopWindow.h"

#include "DesktopEventHandler.h"
#include "DesktopInput.h"
#include "DesktopOptions.h"
#include "DesktopSession.h"

#include "compose/GameApp.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/LoopWaker.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The longest step one frame may take: after a stall the game carries on instead of jumping ahead.
constexpr double kLongestStep = 0.1;
// How long a minimised window waits for an event before it looks again.
constexpr int kBackgroundWaitMs = 100;
// The longest a still screen sleeps without an event, timer or wake: a safety net, not a tick.
constexpr double kLongestStillWait = 1.0;

// The SDL event that wakes a sleeping loop when a reply or a host callback arrives (from any thread).
std::atomic<Uint32> wakeEventType { 0 };

void pushWakeEvent()
{
    SDL_Event event {};
    event.type = wakeEventType.load();
    SDL_PushEvent(&event);
}

// The frame's pixels per window point (more than 1 on HiDPI screens).
engine::Vec2 pixelsPerPoint(SDL_Window* window, const engine::Size& frame)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // A window without a size would make the division below divide by zero, so points and pixels
    // count as equal then.
    if (width <= 0 || height <= 0) {
        return { 1, 1 };
    }
    // For example, a 2560 pixel wide frame in a window 1280 points wide gives 2.
    return { frame.width / static_cast<float>(width), frame.height / static_cast<float>(height) };
}

// The window's new size: the screens were laid out for the launch's design size, so it stays and
// shows whole, with bars where the window's shape differs.
void resize(const engine::SdlRenderer& renderer)
{
    engine::Director& director = engine::Director::getInstance();
    // The design size is read first and handed back unchanged once the new frame size is set, so
    // only the frame differs.
    const engine::Size design = director.getWindowSize();
    director.setFrameSize(renderer.outputSize());
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::ShowAll);
}

class Loop {
public:
    // The session must already be launched, because its application does not exist before that.
    Loop(SDL_Window* window, engine::SdlRenderer& renderer, DesktopSession& session)
        : window_(window)
        , renderer_(renderer)
        , session_(session)
        , handler_(session.app())
    {
    }

    DesktopWindow::Outcome run()
    {
        engine::Director& director = engine::Director::getInstance();
        director.setSkipsStillFrames(true);
        Uint64 last = SDL_GetPerformanceCounter();
        int stillMs = 0;
        for (;;) {
            if (stillMs > 0 && !handler_.inBackground()) {
                // A still screen sleeps until an event, a wake or its next timer. The time slept is
                // stepped whole before any event is handled: timers stay on time, and an animation a
                // tap starts begins at its beginning instead of a second into it.
                const bool event = SDL_WaitEventTimeout(nullptr, stillMs) != 0;
                director.step(secondsSince(last));
                if (director.isEnded()) {
                    break;
                }
                if (session_.restartRequested()) {
                    return DesktopWindow::Outcome::Restart;
                }
                // A timer's step needs no second one; the screen may sleep again at once.
                stillMs = event ? 0 : stillWaitMs(director);
                if (stillMs > 0) {
                    continue;
                }
            }
            if (!handleEvents()) {
                break;
            }
            if (session_.restartRequested()) {
                return DesktopWindow::Outcome::Restart;
            }
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            // A stall is cut short: the game carries on instead of jumping ahead.
            director.step(std::min(secondsSince(last), kLongestStep));
            if (director.isEnded()) {
                break;
            }
            stillMs = stillWaitMs(director);
            if (stillMs == 0) {
                waitForNextFrame(frameStart, director.getFrameInterval());
            }
        }
        return DesktopWindow::Outcome::Quit;
    }

private:
    // The seconds since `last`, which becomes now.
    static double secondsSince(Uint64& last)
    {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed
            = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        return elapsed;
    }

    // How long a still screen may wait for an event before the next step: until its next timer (at
    // least one frame), 0 while it moves.
    static int stillWaitMs(const engine::Director& director)
    {
        const std::optional<double> still = director.stillFor();
        if (!still || *still > 0) {
            const double wait = std::clamp(
                still.value_or(kLongestStillWait), director.getFrameInterval(), kLongestStillWait);
            return static_cast<int>(std::ceil(wait * 1000));
        }
        return 0;
    }

    // Hands every waiting event to the game; false once the player closed the window.
    bool handleEvents()
    {
        SDL_Event event;
        // In the background this blocks until an event comes or the wait runs out; with no event
        // the loop still makes its pass.
        bool any = handler_.inBackground() ? SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0
                                           : SDL_PollEvent(&event) != 0;
        while (any) {
            // The scale is taken anew for each event, since a resize earlier in the queue changes
            // it for those that follow.
            const engine::Vec2 scale = pixelsPerPoint(window_, renderer_.outputSize());
            const DesktopInputEvent input
                = DesktopInput::translate(event, scale, engine::Director::getInstance());
            // The Director gets its new frame before the handler hears of the resize.
            if (input.kind == DesktopInputEvent::Kind::Resized) {
                resize(renderer_);
            }
            if (!handler_.apply(input)) {
                return false;
            }
            any = SDL_PollEvent(&event) != 0;
        }
        return true;
    }

    static void waitForNextFrame(Uint64 frameStart, double interval)
    {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart)
            / static_cast<double>(SDL_GetPerformanceFrequency());
        // A late frame does not sleep, and the test keeps a negative rest out of the unsigned
        // cast. At 60 frames a second with 5 ms spent, 11.67 ms are left and 11 are slept.
        if (spent < interval) {
            SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
    }

    SDL_Window* window_;
    engine::SdlRenderer& renderer_;
    DesktopSession& session_;
    DesktopEventHandler handler_;
};

DesktopWindow::Outcome runInWindow(SDL_Window* window, const DesktopOptions& options)
{
    std::shared_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createForWindow(window);
    if (!renderer) {
        return DesktopWindow::Outcome::Failed;
    }
    DesktopSession session(options);
    engine::Director::getInstance().setRenderer(renderer);
    wakeEventType = SDL_RegisterEvents(1);
    engine::LoopWaker::setHandler(wakeEventType != static_cast<Uint32>(-1) ? pushWakeEvent : nullptr);
    if (!session.launch(renderer->outputSize(), false)) {
        return DesktopWindow::Outcome::Failed;
    }
    const DesktopWindow::Outcome outcome = Loop(window, *renderer, session).run();
    engine::LoopWaker::setHandler(nullptr);
    return outcome;
}

} // namespace

DesktopWindow::Outcome DesktopWindow::run(const DesktopOptions& options)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::print("pellamor: cannot open a window: %s", SDL_GetError());
        return Outcome::Failed;
    }
    const engine::Size size = options.frameSize();
    // A size given in the options fixes the window; without one the player may resize it.
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.size ? 0u : Uint32(SDL_WINDOW_RESIZABLE));
    SDL_Window* window = SDL_CreateWindow(GameApp::kViewTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(size.width), static_cast<int>(size.height), flags);
    Outcome outcome = Outcome::Failed;
    if (window) {
        // The session is gone by the time this returns, so the window can be destroyed next.
        outcome = runInWindow(window, options);
        SDL_DestroyWindow(window);
    } else {
        engine::Log::print("pellamor: cannot open a window: %s", SDL_GetError());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return outcome;
}
