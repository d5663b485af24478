#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

/// Calls a closure. The closure may stop this action, its sequence or every action of the node.
class CallAction : public InstantAction {
public:
    static RefPtr<CallAction> create(std::function<void()> function)
    {
        return RefPtr<CallAction>(new CallAction(std::move(function)));
    }

protected:
    explicit CallAction(std::function<void()> function)
        : function_(std::move(function))
    {
    }
    void execute() override
    {
        if (function_) {
            function_();
        }
    }

private:
    std::function<void()> function_;
};

} // namespace engine
