/*
 * Sets its target visible when executed; the constructor is protected, so outside code makes one
 * through create.
 */
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/core/Node.h"

namespace engine {

/// Makes the target visible.
class Show : public InstantAction {
public:
    static RefPtr<Show> create() { return RefPtr<Show>(new Show()); }

protected:
    Show() = default;
    void execute() override { target_->setVisible(true); }
};

} // namespace engine
