#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

/// Multiplies the target's scale by given factors over a duration.
class ScaleBy : public ScaleTo {
public:
    /// Multiplies both axes by `factor` over `duration` seconds.
    static RefPtr<ScaleBy> create(float duration, float factor) { return create(duration, factor, factor); }
    /// Multiplies the axes by `factorX` and `factorY`.
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY)
    {
        return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
    }

    void startWithTarget(Node* target) override
    {
        ScaleTo::startWithTarget(target);
        endX_ = startX_ * factorX_;
        endY_ = startY_ * factorY_;
    }

protected:
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, 1, 1)
        , factorX_(factorX)
        , factorY_(factorY)
    {
    }

    float factorX_, factorY_;
};

} // namespace engine
