#pragma once

#include "engine/ActionInterval.h"

namespace engine {

/// Plays an action with a back-out ease: it overshoots its end a little, then settles on it.
class EaseBackOut : public ActionInterval {
public:
    /// Eases `action` (null when the action is null).
    static RefPtr<EaseBackOut> create(const RefPtr<ActionInterval>& action);

    /// The eased progress for a linear progress t: it rises past 1 and comes back to exactly 1.
    static float ease(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit EaseBackOut(const RefPtr<ActionInterval>& action);

    RefPtr<ActionInterval> inner_;
};

} // namespace engine
