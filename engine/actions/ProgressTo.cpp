/*
 * Reads from_ from the target at each start, replacing the constructor's 0.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/core/Node.h"

namespace engine {

void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    from_ = target->getPercentage();
}

} // namespace engine
