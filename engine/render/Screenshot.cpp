/*
 * Renders a node's subtree for one frame into an off-screen renderer and saves the result as a
 * PNG. Frame size and design transform come from the Director, and the running scene takes the
 * same path as a single node.
 */
#include "engine/render/Screenshot.h"

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace engine {

bool Screenshot::captureRunningScene(const std::string& path)
{
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        Log::line("Screenshot: no running scene");
        return false;
    }
    return capture(*scene, path);
}

bool Screenshot::capture(Node& root, const std::string& path)
{
    Director& director = Director::getInstance();
    Size frame = director.getFrameSize();
    // Pixel sizes are whole numbers, so 799.6 becomes 800.
    auto renderer = SdlRenderer::createOffscreen(
        static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    if (!renderer) {
        return false;
    }
    renderer->beginFrame(frame, director.getDesignToFrameTransform());
    // Starting from the parent's world transform keeps a nested node at its place on the stage.
    AffineTransform parentToWorld
        = root.getParent() ? root.getParent()->getWorldTransform() : AffineTransform();
    root.visit(*renderer, parentToWorld);
    renderer->endFrame();
    return renderer->savePng(path);
}

} // namespace engine
