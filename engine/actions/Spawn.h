#pragma once

#include "engine/actions/ActionList.h"

#include <vector>

namespace engine {

/// Runs actions together; it ends with the longest of them.
class Spawn : public ActionList {
public:
    /// Runs `actions` at the same time (null when the list is empty or holds a null action).
    static RefPtr<Spawn> create(std::vector<RefPtr<TimedAction>> actions);
    /// Runs the given actions at the same time.
    template <typename... Actions> static RefPtr<Spawn> create(const RefPtr<Actions>&... actions)
    {
        return create(listOf(actions...));
    }

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;

protected:
    Spawn(std::vector<RefPtr<TimedAction>> actions, Nanos duration)
        : ActionList(std::move(actions), duration)
    {
    }
};

} // namespace engine
