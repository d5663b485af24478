#pragma once

#include "engine/core/Rgb.h"
#include "engine/core/Scene.h"

namespace engine {

/// Replaces the running scene through a colour: over the first half of the duration the outgoing scene
/// fades out to the colour, over the second half the incoming scene fades in from it. The incoming scene
/// enters the stage when the fade starts (its timers run from then); when it ends the outgoing scene leaves
/// the stage, is cleaned up and released, and the incoming one gets onEnterFinished.
/// Hand it to Director::replaceScene. Touches are ignored during the fade.
class FadeTransition : public Scene {
public:
    /// A fade of `duration` seconds through `color` to `scene` (null when scene is null).
    static RefPtr<FadeTransition> create(float duration, const RefPtr<Scene>& scene, Rgb color = Rgb::BLACK);

    /// The scene that takes over.
    Scene* getIncomingScene() const { return inScene_.get(); }
    /// The scene being replaced (null once the fade is over).
    Scene* getOutgoingScene() const { return outScene_.get(); }
    /// Fraction of the fade done, 0..1.
    float getProgress() const;

    /// Called by the Director when the transition takes the stage, with the scene it replaces.
    void begin(const RefPtr<Scene>& outgoing);
    /// Ends the fade now: the outgoing scene leaves and the incoming one becomes the running scene.
    void finish();

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;

protected:
    FadeTransition() = default;
    bool init(float duration, const RefPtr<Scene>& scene, Rgb color);

private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    Rgb color_;
    Nanos duration_ = 0;
    Nanos startTime_ = 0;
    bool finished_ = false;
};

} // namespace engine
