#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Scales the target to given factors; it ends exactly on them.
class ScaleTo : public IntervalAction {
public:
    /// Scales both axes to `scale` over `duration` seconds.
    static RefPtr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    /// Scales the axes to `scaleX` and `scaleY`.
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : IntervalAction(duration)
        , endX_(scaleX)
        , endY_(scaleY)
    {
    }

    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

} // namespace engine
