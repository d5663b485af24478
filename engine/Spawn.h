#pragma once

#include "engine/ActionInterval.h"

#include <vector>

namespace engine {

/// Runs actions together; it ends with the longest of them.
class Spawn : public ActionInterval {
public:
    /// Runs `actions` at the same time (null when the list is empty or holds a null action).
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    /// Runs the given actions at the same time.
    template <typename... Actions> static RefPtr<Spawn> create(const RefPtr<Actions>&... actions)
    {
        return create(std::vector<RefPtr<FiniteTimeAction>> { RefPtr<FiniteTimeAction>(actions)... });
    }

    void startWithTarget(Node* target) override;
    Nanos step(Nanos dt) override;
    void update(float t) override;
    void stop() override;

protected:
    Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, Nanos duration);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

} // namespace engine
