/*
 * Shows its target when execute runs; target_ has to be set by then.
 */
#pragma once

#include "engine/ActionInstant.h"
#include "engine/Node.h"

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create() { return RefPtr<Show>(new Show()); }

protected:
    Show() = default;
    void execute() override { target_->setVisible(true); }
};

} // namespace engine
