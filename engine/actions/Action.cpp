/*
 * Binds target_ on start and nulls it on stop, marking detachment.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    target_ = target;
}

void Action::stop()
{
    target_ = nullptr;
}

} // namespace engine
