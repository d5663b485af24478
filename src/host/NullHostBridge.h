#pragma once

#include "host/HostBridge.h"

/// The host used until a real one is installed: it offers no method at all, so every operation
/// takes its "host lacks the method" branch.
class NullHostBridge : public HostBridge {
public:
    HostCallStatus callVoid(const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return HostCallStatus::MethodMissing;
    }
    Result<std::string> callString(
        const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return {};
    }
    Result<bool> callBool(const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return {};
    }
};
