#pragma once

#include "engine/ActionInstant.h"

#include <functional>

namespace engine {

/// Calls a closure. The closure may stop this action, its sequence or every action of the node.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function)
    {
        return RefPtr<CallFunc>(new CallFunc(std::move(function)));
    }

protected:
    explicit CallFunc(std::function<void()> function)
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
