#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

/// Fades the target to full opacity.
class FadeIn : public FadeTo {
public:
    /// Fades in over `duration` seconds.
    static RefPtr<FadeIn> create(float duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }

protected:
    explicit FadeIn(float duration)
        : FadeTo(duration, 255)
    {
    }
};

} // namespace engine
