#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Rgb.h"

namespace engine {

/// Changes the target's colour to a value over a duration.
class TintTo : public IntervalAction {
public:
    /// Tints to `color` over `duration` seconds.
    static RefPtr<TintTo> create(float duration, const Rgb& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, const Rgb& color)
        : IntervalAction(duration)
        , end_(color)
    {
    }

    Rgb start_;
    Rgb end_;
};

} // namespace engine
