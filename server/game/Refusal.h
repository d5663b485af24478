#pragma once

#include "server/game/ReplyStatus.h"

#include <stdexcept>
#include <string>

/// Raised by an endpoint to refuse a request; the dispatcher rolls the request's transaction back
/// and answers with the status and the reason. Never leaves the server.
class Refusal : public std::runtime_error {
public:
    Refusal(ReplyStatus status, const std::string& reason)
        : std::runtime_error(reason)
        , status_(status)
    {
    }
    /// The status to answer with.
    ReplyStatus status() const { return status_; }

private:
    ReplyStatus status_;
};
