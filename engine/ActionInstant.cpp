/*
 * Calls execute() on the first step after each start and hands back all of dt.
 */
#include "engine/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

Nanos ActionInstant::step(Nanos dt)
{
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

} // namespace engine
