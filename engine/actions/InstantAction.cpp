/*
 * Runs execute once per start and uses up no time.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

Nanos InstantAction::step(Nanos dt)
{
    if (!done_) {
        // Set first, so a restart from inside execute is not overwritten.
        done_ = true;
        execute();
    }
    return dt;
}

} // namespace engine
