#pragma once

#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Size.h"

#include <functional>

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

/// The application object the host calls: at launch (view, frame interval, design resolution, the
/// launch sheets and sounds, the first scene), when the game goes to the background and comes back,
/// and when it is destroyed. It keeps no state of its own. Main thread only.
class GameApp {
public:
    /// The base design size (landscape); the design resolution keeps one side of it.
    static constexpr float kBaseWidth = 1136;
    static constexpr float kBaseHeight = 640;
    /// The title of the view the host opens for the game.
    static constexpr const char* kViewTitle = "Pellamor";

    /// Makes the first scene: the loading scene, `LoadingScene::scene(true)`.
    using FirstSceneFactory = std::function<engine::RefPtr<engine::Scene>(bool)>;

    /// Replaces the first scene's factory (tests). Without one the launch runs the screen registry's
    /// loading scene.
    static void setFirstSceneFactory(FirstSceneFactory factory);

    /// What the host asks the view for before it creates it.
    static ViewAttributes viewAttributes() { return {}; }

    /// The design size for a frame: the frame's own aspect ratio with a height of 640 on screens
    /// wider than 1136:640, a width of 1136 otherwise (an exact 1136:640 screen gets 1136 x 640).
    static engine::Size designSizeFor(const engine::Size& frame);

    GameApp() = default;
    /// Shuts the audio engine down.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// The launch steps, in order, ending with the first scene on the stage; true on success. The
    /// host has opened the view (titled kViewTitle) and given the Director its frame size.
    bool launch();

    /// The game went to the background: the loop stops, music and effects pause.
    void enterBackground();

    /// The game came back: the loop restarts, music and effects resume where they paused.
    void enterForeground();
};
