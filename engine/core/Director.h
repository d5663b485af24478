#pragma once

#include "engine/actions/ActionRunner.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/FitPolicy.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Size.h"
#include "engine/core/Time.h"
#include "engine/core/Vec2.h"
#include "engine/input/TouchDispatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Renderer;
class Scene;
class Services;
class FadeTransition;

/// The one engine object: the view's sizes, the running scene, and the frame loop. One frame (step) =
/// pending scene switch -> frame pumps (queued HTTP replies, host callbacks) -> timers -> actions ->
/// pending scene switch -> draw. Everything runs on the main thread.
class Director {
public:
    /// The Director, created on first use.
    static Director& getInstance();
    /// Tears the Director down (the running scene leaves the stage, every timer and action is dropped)
    /// and starts a fresh one; for tests and tools.
    static void resetInstance();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- View -------------------------------------------------------------------------------------

    /// Sets the frame size in pixels (the device's screen or the window).
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frameSize_; }
    /// Sets the design resolution and its fit policy; visible size, origin and safe area follow.
    void setDesignResolution(float width, float height, FitPolicy policy);
    /// The design resolution (what scenes lay out in).
    const Size& getWindowSize() const { return designSize_; }
    /// The part of the design resolution that is on screen.
    Size getVisibleSize() const;
    /// Lower-left corner of the visible part, in design points.
    Vec2 getVisibleOrigin() const;
    /// Design points per frame pixel are 1 / this.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Maps design points to frame pixels (origin top left, y down), for renderers.
    AffineTransform getDesignToFrameTransform() const;
    /// Maps a frame pixel (origin top left, y down) to design points, for input.
    Vec2 convertFramePointToDesign(const Vec2& pixel) const;
    /// The area free of notches and rounded corners, in design points (the visible area unless set).
    Rect getSafeArea() const;
    /// Overrides the safe area (hosts with a notch, tests); nullopt returns to the visible area.
    void setSafeArea(std::optional<Rect> rect) { safeArea_ = rect; }

    // ---- Scenes -----------------------------------------------------------------------------------

    /// Runs the first scene at once. Refused (logged) when a scene already runs.
    void runFirstScene(const RefPtr<Scene>& scene);
    /// Replaces the running scene at the start of the next frame step (or before this frame's drawing when
    /// called from a timer or action). The old scene leaves the stage, is cleaned up and released. A
    /// FadeTransition makes the switch a fade. A switch while a fade runs finishes that fade first.
    void replaceScene(const RefPtr<Scene>& scene);
    /// The running scene (a FadeTransition while one runs), or null.
    Scene* getRunningScene() const { return running_.get(); }
    /// True while a fade runs.
    bool isInTransition() const;
    /// Called by FadeTransition when it is over: `scene` becomes the running scene.
    void adoptSceneFromTransition(FadeTransition* transition, const RefPtr<Scene>& scene);

    // ---- Frame loop -------------------------------------------------------------------------------

    /// Runs one frame of `dt` seconds. Does nothing while the loop is stopped or after end().
    void step(double dt);
    /// Runs one frame of `dt` nanoseconds.
    void stepNanos(Nanos dt);
    /// Registers a function run at the start of every frame; returns its id.
    int addFramePump(std::function<void()> pump);
    /// Unregisters a frame pump (safe from inside a pump).
    void removeFramePump(int id);
    /// Stops the loop (the game went to the background): steps change nothing until resumeLoop.
    void pauseLoop() { animating_ = false; }
    /// Restarts the loop.
    void resumeLoop() { animating_ = true; }
    bool isLoopRunning() const { return animating_; }
    /// Ends the program: the running scene leaves the stage and is released; the loop stops for good.
    void end();
    bool isEnded() const { return ended_; }
    /// Whether each frame ends by drawing (on by default). A headless run that needs only some frames
    /// as pictures steps the others without drawing: everything else of the frame still happens.
    void setDrawing(bool enabled) { drawing_ = enabled; }
    bool isDrawing() const { return drawing_; }
    /// Whether a frame that would look exactly like the one on screen is skipped: neither drawn nor
    /// presented (off by default; the window host turns it on). Frames are always drawn while the screen
    /// moves; a still frame is first summed up (FrameSignature) and drawn only when it differs.
    void setSkipsStillFrames(bool on);
    /// The next frame is drawn whatever it shows (the window was uncovered or resized).
    void requestRedraw() { redraw_ = true; }
    /// How long the host may wait before the next step, in seconds: 0 while the screen moves (an action
    /// runs, a per-frame timer asks for frames, a fade or a scene switch is under way, a redraw is asked
    /// for); else the time to the next timer; nothing when no timer waits (wait for an event or a
    /// LoopWaker wake).
    std::optional<double> stillFor() const;
    /// Frames drawn, and frames skipped because they would have shown what was on screen.
    std::uint64_t getDrawnFrameCount() const { return drawnFrames_; }
    std::uint64_t getSkippedFrameCount() const { return skippedFrames_; }
    /// Sets the time between frames the host loop aims at (default 1/60 s).
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double getFrameInterval() const { return frameInterval_; }
    /// Asks the host to keep the screen awake.
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
    bool isKeepScreenOn() const { return keepScreenOn_; }
    /// Frames stepped so far.
    std::uint64_t getFrameCount() const { return frameCount_; }
    /// Seconds of game time stepped so far.
    double getTime() const { return toSeconds(scheduler_.getTime()); }

    // ---- Parts ------------------------------------------------------------------------------------

    Scheduler& getScheduler() { return scheduler_; }
    ActionRunner& getActionRunner() { return actionRunner_; }
    /// Draws `node` and what it holds without drawing anything: what its pictures need on the screen
    /// is made ready now (uploaded, prepared for the target), so that showing it for the first time in
    /// the middle of a round allocates nothing. Only what is visible is prepared.
    void prepareDrawing(Node& node);
    /// Sets what frames are drawn with (null: a NullRenderer).
    void setRenderer(std::shared_ptr<Renderer> renderer);
    Renderer& getRenderer() const { return *renderer_; }
    /// The platform services (files, storage, audio, HTTP, clock, random, entropy, system), made with
    /// their real implementations on first use. While services are set, queued HTTP replies are
    /// delivered at the start of every frame.
    Services& services();
    /// Replaces every service at once (tests: fakes and silent backends).
    void setServices(std::unique_ptr<Services> services);
    /// True once services() has been used or setServices called.
    bool hasServices() const { return services_ != nullptr; }

    // ---- Touch (world/design coordinates, origin lower left) -------------------------------------

    /// A finger went down; true when a listener claimed it. Ignored during fades.
    bool touchBegan(const Vec2& location, int id = 0);
    void touchMoved(const Vec2& location, int id = 0);
    void touchEnded(const Vec2& location, int id = 0);
    void touchCancelled(const Vec2& location, int id = 0);

private:
    Director();
    void teardown();
    void applyPendingScene();
    bool isMoving() const;
    void drawFrame(bool moving);
    void draw();
    void updateViewport();

    Size frameSize_ { 1136, 640 };
    Size designSize_ { 1136, 640 };
    FitPolicy policy_ = FitPolicy::NoBorder;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::optional<Rect> safeArea_;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;

    struct Pump {
        int id;
        std::function<void()> run;
    };
    std::vector<Pump> pumps_;
    int nextPumpId_ = 1;

    bool animating_ = true;
    bool ended_ = false;
    bool keepScreenOn_ = false;
    double frameInterval_ = 1.0 / 60.0;
    std::uint64_t frameCount_ = 0;

    Scheduler scheduler_;
    ActionRunner actionRunner_;
    TouchDispatcher touch_;
    std::shared_ptr<Renderer> renderer_;
    bool drawing_ = true;
    bool skipsStillFrames_ = false;
    bool redraw_ = false;
    // What the frame on screen drew (FrameSignature), when it was summed up; nothing after a moving one.
    std::optional<std::uint64_t> shownSignature_;
    std::uint64_t drawnFrames_ = 0;
    std::uint64_t skippedFrames_ = 0;
    std::unique_ptr<Services> services_;
};

} // namespace engine
