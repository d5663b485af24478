#pragma once

#include "server/Endpoint.h"
#include "server/RequestContext.h"

#include <string>
#include <vector>

/// Runs an endpoint's handler inside a transaction and answers only once its writes are durable;
/// a refused or failed request leaves the database as it was.
class RequestRunner {
public:
    virtual ~RequestRunner() = default;
    /// Runs the endpoint's handler with the fields and returns its reply once it is committed.
    virtual std::string submit(
        const Endpoint& endpoint, const std::vector<std::string>& fields, RequestContext& context)
        = 0;
};
