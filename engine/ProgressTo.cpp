/*
 * Takes the starting percentage when the action starts, not when it is created.
 */
#include "engine/ProgressTo.h"

#include "engine/Node.h"

namespace engine {

void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    from_ = target->getPercentage();
}

} // namespace engine
