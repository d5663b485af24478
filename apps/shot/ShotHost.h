#pragma once

#include "host/HostBridge.h"

/// The host a picture runs under: there is no store, no Facebook and no notification centre to
/// reach, so every call is answered as done (an empty string; connected), and nothing is logged as
/// missing.
class ShotHost final : public HostBridge {
public:
    HostCallStatus callVoid(const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return HostCallStatus::Done;
    }
    Result<std::string> callString(
        const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return { HostCallStatus::Done, {} };
    }
    Result<bool> callBool(const std::string&, const std::string&, const std::vector<HostArgument>&) override
    {
        return { HostCallStatus::Done, true };
    }
};
