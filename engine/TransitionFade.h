#pragma once

#include "engine/Color3B.h"
#include "engine/Scene.h"

namespace engine {

/// Replaces the running scene through a colour: over the first half of the duration the outgoing scene
/// fades out to the colour, over the second half the incoming scene fades in from it. The incoming scene
/// enters the stage when the fade starts (its timers run from then); when it ends the outgoing scene leaves
/// the stage, is cleaned up and released, and the incoming one gets onEnterTransitionDidFinish.
/// Hand it to Director::replaceScene. Touches are ignored during the fade.
class TransitionFade : public Scene {
public:
    /// A fade of `duration` seconds through `color` to `scene` (null when scene is null).
    static RefPtr<TransitionFade> create(
        float duration, const RefPtr<Scene>& scene, Color3B color = Color3B::BLACK);

    /// The scene that takes over.
    Scene* getInScene() const { return inScene_.get(); }
    /// The scene being replaced (null once the fade is over).
    Scene* getOutScene() const { return outScene_.get(); }
    /// Fraction of the fade done, 0..1.
    float getProgress() const;

    /// Called by the Director when the transition takes the stage, with the scene it replaces.
    void begin(const RefPtr<Scene>& outgoing);
    /// Ends the fade now: the outgoing scene leaves and the incoming one becomes the running scene.
    void finish();

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;

protected:
    TransitionFade() = default;
    bool init(float duration, const RefPtr<Scene>& scene, Color3B color);

private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    Color3B color_;
    Nanos duration_ = 0;
    Nanos startTime_ = 0;
    bool finished_ = false;
};

} // namespace engine
