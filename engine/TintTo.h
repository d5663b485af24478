#pragma once

#include "engine/ActionInterval.h"
#include "engine/Color3B.h"

namespace engine {

/// Changes the target's colour to a value over a duration.
class TintTo : public ActionInterval {
public:
    /// Tints to `color` over `duration` seconds.
    static RefPtr<TintTo> create(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, const Color3B& color)
        : ActionInterval(duration)
        , end_(color)
    {
    }

    Color3B start_;
    Color3B end_;
};

} // namespace engine
