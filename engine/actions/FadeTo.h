#pragma once

#include "engine/actions/IntervalAction.h"

#include <cstdint>

namespace engine {

/// Changes the target's opacity to a value over a duration.
class FadeTo : public IntervalAction {
public:
    /// Fades to `opacity` (0..255) over `duration` seconds.
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity)
        : IntervalAction(duration)
        , end_(opacity)
    {
    }

    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

} // namespace engine
