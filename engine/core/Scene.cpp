/*
 * Builds a scene in two steps, construction then init(), and sizes it to the Director's window.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Scene> Scene::create()
{
    RefPtr<Scene> scene(new Scene());
    return scene->init() ? scene : nullptr;
}

bool Scene::init()
{
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWindowSize());
    return true;
}

} // namespace engine
