/*
 * Holds the construction, list check and stopping shared by actions built from parts. isUsable is
 * static so it can run before an object exists.
 */
#include "engine/actions/ActionList.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

ActionList::ActionList(std::vector<RefPtr<TimedAction>> actions, Nanos duration)
    : IntervalAction(0)
    , actions_(std::move(actions))
{
    duration_ = duration;
}

bool ActionList::isUsable(const std::vector<RefPtr<TimedAction>>& actions, const char* kind)
{
    // Emptiness needs its own test, since any_of is false for an empty list.
    if (actions.empty() || std::any_of(actions.begin(), actions.end(), [](auto& a) { return !a; })) {
        Log::print("%s: refused an empty list or a null action", kind);
        return false;
    }
    return true;
}

void ActionList::stop()
{
    for (auto& action : actions_) {
        if (action->getTarget()) {
            action->stop();
        }
    }
    IntervalAction::stop();
}

} // namespace engine
