#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/core/Node.h"

namespace engine {

/// Removes the target from its parent (by default also dropping its actions and timers).
class RemoveSelf : public InstantAction {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true)
    {
        return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
    }

protected:
    explicit RemoveSelf(bool cleanup)
        : cleanup_(cleanup)
    {
    }
    void execute() override { target_->removeFromParent(cleanup_); }

private:
    bool cleanup_;
};

} // namespace engine
