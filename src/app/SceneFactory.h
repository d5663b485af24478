#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <utility>

/// The `scene` factory every scene class has: an empty engine scene holding the screen, built with
/// the same arguments, as its only child at z-order 0. Null when the scene or the screen cannot be
/// built. Used as `static RefPtr<Scene> scene(int theme) { return makeScene<CardSelectScene>(theme); }`.
template <typename Screen, typename... Args> engine::RefPtr<engine::Scene> makeScene(Args&&... args)
{
    auto scene = engine::Scene::create();
    if (!scene) {
        return nullptr;
    }
    auto screen = Screen::create(std::forward<Args>(args)...);
    if (!screen) {
        return nullptr;
    }
    scene->addChild(screen, 0);
    return scene;
}
