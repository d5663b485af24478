/*
 * Makes the target invisible in a single step, relying on InstantAction to run execute once per
 * start.
 */
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/core/Node.h"

namespace engine {

/// Hides the target.
class Hide : public InstantAction {
public:
    static RefPtr<Hide> create() { return RefPtr<Hide>(new Hide()); }

protected:
    Hide() = default;
    void execute() override { target_->setVisible(false); }
};

} // namespace engine
