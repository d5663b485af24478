#pragma once

#include "server/game/GameService.h"
#include "server/requests/RequestRunner.h"
#include "server/storage/postgres/PostgresDatabase.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

/// Runs each request on one of its workers (as many as the pool has connections), on a pooled
/// connection, in a read-committed transaction of its own that locks the account rows it changes;
/// one that deadlocks with another request (here or in another server process) is rolled back and
/// run again. The database, not this
/// process, decides what happens once.
class TransactionPerRequest final : public RequestRunner {
public:
    /// workers: how many requests run at once (the size of the database's pool).
    TransactionPerRequest(GameService& service, PostgresDatabase& db, int workers);
    /// Answers every queued request, then ends the workers.
    ~TransactionPerRequest() override;
    TransactionPerRequest(const TransactionPerRequest&) = delete;
    TransactionPerRequest& operator=(const TransactionPerRequest&) = delete;

    void submit(const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context,
        Completion done) override;

private:
    /// How many workers one player's requests may hold at once; the others wait in the queue, so one
    /// player's burst (or a row of theirs held elsewhere) leaves the other workers to other players.
    static constexpr int kWorkersPerPlayer = 2;

    struct Job {
        const Endpoint* endpoint;
        std::vector<std::string> fields;
        RequestContext* context;
        Completion done;
        std::string player; // the user id it names, or empty
    };
    void work();
    /// The first queued job a worker may take (its player under the bound); end() when none.
    std::deque<Job>::iterator nextRunnable();
    /// The reply of one request once committed (every try it takes).
    std::string answer(
        const Endpoint& endpoint, const std::vector<std::string>& fields, RequestContext& context);
    /// One try; nullopt when the database asks for another (a lost race, or a connection lost
    /// before anything was committed, once: `reconnected` then holds).
    std::optional<std::string> attempt(const Endpoint& endpoint, const std::vector<std::string>& fields,
        RequestContext& context, bool last, bool& reconnected);
    /// The COMMIT of a try: the reply, the "outcome unknown" answer when the connection went away
    /// while it was on its way, or nullopt for another try after a lost race.
    std::optional<std::string> commit(
        const Endpoint& endpoint, RequestContext& context, std::string reply, bool last);
    /// The end of a refused try: rolled back, no session opened, the refusal as the reply.
    std::optional<std::string> refused(RequestContext& context, std::string reply);
    void rollback();
    GameService& service_;
    PostgresDatabase& db_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> queue_;
    std::map<std::string, int> busyWorkers_; // per player, the workers their requests hold
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
