#pragma once

#include "server/game/RequestContext.h"
#include "server/requests/Endpoint.h"

#include <functional>
#include <string>
#include <vector>

/// Runs an endpoint's handler inside a transaction and answers only once its writes are durable;
/// a refused or failed request leaves the database as it was.
class RequestRunner {
public:
    /// Called once with the reply, after the commit that holds the request's writes; on a thread of
    /// the runner (or at once on the caller's). Must be quick: other replies wait behind it.
    using Completion = std::function<void(std::string reply)>;

    virtual ~RequestRunner() = default;
    /// Queues the endpoint's handler with the fields and returns at once; `done` gets the reply.
    /// The context must stay alive until then (a session the reply opens is written into it).
    virtual void submit(
        const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context, Completion done)
        = 0;
    /// The same, waiting: returns the reply once it is committed.
    std::string run(const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context);
};
