#pragma once

#include "engine/actions/IntervalAction.h"

#include <vector>

namespace engine {

/// Base of the actions made of a list of parts (Sequence, Spawn): holds the parts, checks them, lets an
/// ease drive the whole by progress and stops whatever part is still attached.
class ActionList : public IntervalAction {
public:
    void update(float t) override { seekForward(t); }
    void stop() override;

protected:
    ActionList(std::vector<RefPtr<TimedAction>> actions, Nanos duration);

    /// True when the list is not empty and holds no null action; logs the refusal under `kind`.
    static bool isUsable(const std::vector<RefPtr<TimedAction>>& actions, const char* kind);
    /// Turns a pack of action pointers into a list of parts.
    template <typename... Actions>
    static std::vector<RefPtr<TimedAction>> listOf(const RefPtr<Actions>&... actions)
    {
        return { RefPtr<TimedAction>(actions)... };
    }

    std::vector<RefPtr<TimedAction>> actions_;
};

} // namespace engine
