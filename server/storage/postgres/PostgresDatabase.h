#pragma once

#include "server/storage/Database.h"
#include "server/storage/postgres/PostgresConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The server's PostgreSQL database, shared by every server process pointed at it: a pool of
/// connections, each request on a connection of its own in one serializable transaction.
/// Statements go to the connection the calling thread leased; a thread without a lease (start-up,
/// tools) uses one further connection of its own, from one thread at a time.
class PostgresDatabase final : public Database {
public:
    /// location: a libpq connection URI ("postgresql://user@host:port/name?…"); connections: the
    /// size of the pool (requests served at the same time).
    /// `startWaitSeconds`: how long open() keeps trying a database that does not answer (0: once).
    PostgresDatabase(std::string location, int connections, int startWaitSeconds = 0);
    ~PostgresDatabase() override;

    bool open(Sync sync) override;
    /// Closes the pool's connections (the server calls it once every request is answered).
    bool close() override;
    Concurrency concurrency() const override { return Concurrency::Pooled; }
    Statement prepare(std::string_view sql) override;
    void exec(const char* sql) override;
    void begin() override;
    const char* lockRowsClause() const override { return " FOR UPDATE OF a"; }
    void runStartUp(const std::function<void()>& work) override;
    /// "SELECT 1" on a connection of its own, connected (again) as needed.
    bool answers() override;
    /// Opens the calling thread's connection again when the database dropped it.
    void repairConnection();

    /// A connection of the pool for the calling thread while it lives; waits for one to be free.
    class Lease {
    public:
        explicit Lease(PostgresDatabase& db);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        PostgresDatabase& db_;
        PostgresConnection* connection_;
    };

private:
    PostgresConnection& current();
    bool migrate();
    bool connectAtStart(std::string& error);
    std::string location_;
    int startWaitSeconds_ = 0;
    int size_;
    PostgresConnection direct_;
    std::unique_ptr<PostgresConnection> probe_; // the readiness check's own connection
    std::vector<std::unique_ptr<PostgresConnection>> pool_;
    std::vector<PostgresConnection*> free_;
    std::mutex mutex_;
    std::condition_variable released_;
};
