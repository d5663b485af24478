#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

/// Fades the target to full transparency.
class FadeOut : public FadeTo {
public:
    /// Fades out over `duration` seconds.
    static RefPtr<FadeOut> create(float duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }

protected:
    explicit FadeOut(float duration)
        : FadeTo(duration, 0)
    {
    }
};

} // namespace engine
