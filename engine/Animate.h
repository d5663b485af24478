#pragma once

#include "engine/ActionInterval.h"
#include "engine/Animation.h"

namespace engine {

/// Plays an Animation on the target through Node::setDisplayFrame (sprites show the frame). Frame k of
/// loop l is shown from (l·n + k)·delay; the last frame stays at the end unless the original comes back.
class Animate : public ActionInterval {
public:
    /// Plays `animation` (null when the animation is null).
    static RefPtr<Animate> create(const RefPtr<Animation>& animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit Animate(const RefPtr<Animation>& animation);

    RefPtr<Animation> animation_;
    RefPtr<RefCounted> originalFrame_;
    Nanos frameTime_;
    long long shownUnit_ = -1;
};

} // namespace engine
