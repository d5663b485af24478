/*
 * Sorts each scene change into a fade or an immediate swap and passes the new scene to the
 * director accordingly.
 */
#include "app/SceneSwitch.h"

#include "engine/actions/FadeTransition.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

bool SceneSwitch::fades(SceneChange change)
{
    switch (change) {
    case SceneChange::LobbyToCardSelect:
    case SceneChange::CardSelectToRound:
    case SceneChange::CardSelectToLobby:
    case SceneChange::CardSelectToTutorial:
        return true;
    case SceneChange::LoadingToLobby:
    case SceneChange::RoundToLobby:
    case SceneChange::RoundToCardSelect:
    case SceneChange::TutorialToLobby:
    case SceneChange::BackToLoading:
        return false;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new change is not listed above.
    return false;
}

void SceneSwitch::go(SceneChange change, const engine::RefPtr<engine::Scene>& scene)
{
    if (!scene) {
        engine::Log::line("SceneSwitch: no scene to switch to");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    if (fades(change)) {
        // The director receives the transition, which is built around the new scene.
        director.replaceScene(engine::FadeTransition::create(kFadeSeconds, scene, engine::Rgb::BLACK));
    } else {
        director.replaceScene(scene);
    }
}
