#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/render/FrameSequence.h"

namespace engine {

/// Plays a FrameSequence on the target through Node::setAnimationFrame (sprites show the frame). Frame k of
/// loop l is shown from (l·n + k)·delay; the last frame stays at the end unless the original comes back.
class FrameAnimation : public IntervalAction {
public:
    /// Plays `animation` (null when the animation is null).
    static RefPtr<FrameAnimation> create(const RefPtr<FrameSequence>& animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit FrameAnimation(const RefPtr<FrameSequence>& animation);

    RefPtr<FrameSequence> animation_;
    RefPtr<RefCounted> originalFrame_;
    Nanos frameTime_;
    long long shownUnit_ = -1;
};

} // namespace engine
