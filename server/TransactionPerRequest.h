#pragma once

#include "server/GameService.h"
#include "server/PostgresDatabase.h"
#include "server/RequestRunner.h"

/// Runs each request on the calling thread, on a pooled connection, in a serializable transaction
/// of its own; one that loses a race with another request (here or in another server process) is
/// rolled back and run again. The database, not this process, decides what happens once.
class TransactionPerRequest final : public RequestRunner {
public:
    TransactionPerRequest(GameService& service, PostgresDatabase& db);

    std::string submit(
        const Endpoint& endpoint, const std::vector<std::string>& fields, RequestContext& context) override;

private:
    /// One try; nullopt when the database asks for another.
    std::optional<std::string> attempt(
        const Endpoint& endpoint, const std::vector<std::string>& fields, RequestContext& context, bool last);
    void rollback();
    GameService& service_;
    PostgresDatabase& db_;
};
