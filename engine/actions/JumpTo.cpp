/*
 * Computes the jump's delta at each start, from the target's position then.
 */
#include "engine/actions/JumpTo.h"

#include "engine/core/Node.h"

namespace engine {

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

} // namespace engine
