#pragma once

#include "engine/actions/ActionList.h"

#include <vector>

namespace engine {

/// Runs actions one after the other. Time left over when one ends goes to the next at once, so the
/// steps add up exactly and instant steps take no frame of their own.
class Sequence : public ActionList {
public:
    /// A sequence of `actions` (null when the list is empty or holds a null action).
    static RefPtr<Sequence> create(std::vector<RefPtr<TimedAction>> actions);
    /// A sequence of the given actions, e.g. Sequence::create(MoveBy::create(...), CallAction::create(...)).
    template <typename... Actions> static RefPtr<Sequence> create(const RefPtr<Actions>&... actions)
    {
        return create(listOf(actions...));
    }

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;

protected:
    Sequence(std::vector<RefPtr<TimedAction>> actions, Nanos duration)
        : ActionList(std::move(actions), duration)
    {
    }
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
