#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

/// Plays an action with a back-out ease: it overshoots its end a little, then settles on it.
class BackOutEase : public IntervalAction {
public:
    /// Eases `action` (null when the action is null).
    static RefPtr<BackOutEase> create(const RefPtr<IntervalAction>& action);

    /// The eased progress for a linear progress t: it rises past 1 and comes back to exactly 1.
    static float ease(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit BackOutEase(const RefPtr<IntervalAction>& action);

    RefPtr<IntervalAction> inner_;
};

} // namespace engine
