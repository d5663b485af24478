#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

/// The scene changes of the game. The game only ever replaces the running scene, never stacks one.
enum class SceneChange {
    LobbyToCardSelect, // fades
    CardSelectToRound, // fades
    CardSelectToLobby, // fades
    CardSelectToTutorial, // fades
    LoadingToLobby,
    RoundToLobby,
    RoundToCardSelect,
    TutorialToLobby,
    BackToLoading, // logging in again or switching account, from any screen
};

/// Replaces the running scene the way the game does: a 0.5 s fade through black for the four changes
/// into and out of card selection (lobby to card selection, card selection to the round, back to the
/// lobby and to the tutorial), at once for every other change. The replaced scene leaves the stage
/// (its timers stop, its requests are detached) and is released.
class SceneSwitch {
public:
    /// Length of the fade through black.
    static constexpr float kFadeSeconds = 0.5f;

    /// Whether a change fades.
    static bool fades(SceneChange change);

    /// Replaces the running scene with `scene`; a null scene is logged and changes nothing.
    static void go(SceneChange change, const engine::RefPtr<engine::Scene>& scene);

    SceneSwitch() = delete;
};
