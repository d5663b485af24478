#pragma once

#include "engine/core/Size.h"

namespace engine {
class Services;
}

/// The bits the drawing view is asked for before it exists.
struct ViewAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0; // no multisampling
};

/// The application object the host calls: at launch, when the game goes to the background and comes
/// back, and when it is destroyed. The launch does all of the library's own wiring, the same on every
/// host: a host has installed its `HostBridge` (NativeHelper::setHost), given the Director its frame
/// size and, if it likes, its services, and then only calls these methods. Main thread only.
class GameApp {
public:
    /// The base design size (landscape); the design resolution keeps one side of it.
    static constexpr float kBaseWidth = 1136;
    static constexpr float kBaseHeight = 640;
    /// The title of the view the host opens for the game.
    static constexpr const char* kViewTitle = "Pellamor";
    /// The game's folder in the desktop's data home (~/.local/share/pellamor/).
    static constexpr const char* kDataFolder = "pellamor";

    /// The game's own defaults for what the host left unset: the writable directory (kDataFolder in
    /// the data home) and the certificate authority the build trusts (PELLAMOR_CA_FILE).
    static void applyServiceDefaults(engine::Services& services);

    /// What the host asks the view for before it creates it.
    static ViewAttributes viewAttributes() { return {}; }

    /// The design size for a frame: the frame's own aspect ratio with a height of 640 on screens
    /// wider than 1136:640, a width of 1136 otherwise (an exact 1136:640 screen gets 1136 x 640).
    static engine::Size designSizeFor(const engine::Size& frame);

    GameApp() = default;
    /// Undoes the launch's wiring (frame pump, log bridge, NativeHelper's services) and shuts the
    /// audio engine down.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// The launch steps, in order: the service defaults the host left unset; the frame interval and
    /// design resolution; NativeHelper's services
    /// and the frame pump that runs the host answers waiting in `NativeHelper::mainThreadQueue()` at
    /// the start of every frame; the protocol log bridge; the launch sheets and sounds; and the
    /// start-up, `ScreenRegistry::scenes().loading(true)`, as the first scene. The host's orientation
    /// change and the shop ask `ScreenRegistry::roundInProgress()`. True when the first scene runs.
    /// The host has opened the view (titled kViewTitle) and given the Director its frame size.
    bool launch();

    /// The game went to the background: the loop stops, music and effects pause.
    void enterBackground();

    /// The game came back: the loop restarts, music and effects resume where they paused.
    void enterForeground();

private:
    int framePump_ = 0;
};
