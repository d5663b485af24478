#include "server/storage/postgres/PostgresDatabase.h"

#include "server/common/ServerLog.h"
#include "server/common/ServerMetrics.h"
#include "server/storage/DatabaseError.h"
#include "server/storage/Schema.h"
#include "server/storage/postgres/PostgresStatement.h"

#include <libpq-fe.h>

#include <chrono>
#include <thread>

namespace {

// The connection a thread leased, and from which database.
thread_local const PostgresDatabase* leaseOwner = nullptr;
thread_local PostgresConnection* leased = nullptr;

// Taken while the schema is checked and created, so that server processes starting at the same
// moment create it once.
const char* const kSchemaLock = "SELECT pg_advisory_xact_lock(7305116020)";

} // namespace

PostgresDatabase::PostgresDatabase(std::string location, int connections, int startWaitSeconds)
    : location_(std::move(location))
    , startWaitSeconds_(std::max(0, startWaitSeconds))
    , size_(std::max(1, connections))
{
}

PostgresDatabase::~PostgresDatabase() = default;

bool PostgresDatabase::close()
{
    std::lock_guard lock(mutex_);
    // Every connection is back in the pool once the requests are answered; each one closes as it
    // goes. The unleased connection of start-up and tools closes with the database itself.
    free_.clear();
    pool_.clear();
    probe_.reset();
    return true;
}

bool PostgresDatabase::open(Sync sync)
{
    std::string error;
    if (!connectAtStart(error)) {
        serverLog("cannot connect to the PostgreSQL database: " + PostgresConnection::withoutLocation(error));
        return false;
    }
    try {
        if (!migrate()) {
            return false;
        }
        for (int i = 0; i < size_; ++i) {
            auto connection = std::make_unique<PostgresConnection>();
            if (!connection->connect(location_, error)) {
                serverLog("cannot connect to the PostgreSQL database: "
                    + PostgresConnection::withoutLocation(error));
                return false;
            }
            if (sync == Sync::Normal) {
                // Commits return before the log reaches the disk: a crash of the database machine
                // may lose the last moments, a crash of a server process loses nothing.
                connection->exec("SET synchronous_commit = off");
            }
            free_.push_back(connection.get());
            pool_.push_back(std::move(connection));
        }
    } catch (const DatabaseError& failure) {
        serverLog(std::string("database set-up failed: ") + failure.what());
        return false;
    }
    return true;
}

bool PostgresDatabase::connectAtStart(std::string& error)
{
    // A database still starting (the machine booting beside it, a fail-over) is waited for with a
    // growing delay, said once per try, up to the configured time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(startWaitSeconds_);
    std::chrono::milliseconds delay(250);
    while (!direct_.connect(location_, error)) {
        if (std::chrono::steady_clock::now() + delay > deadline) {
            return false;
        }
        serverLog("the PostgreSQL database does not answer (" + PostgresConnection::withoutLocation(error)
            + "); trying again in " + std::to_string(delay.count()) + " ms");
        std::this_thread::sleep_for(delay);
        delay = std::min(delay * 2, std::chrono::milliseconds(4000));
    }
    return true;
}

bool PostgresDatabase::answers()
{
    // A fresh connection after any failure: the probe never waits on a dead one.
    if (!probe_) {
        auto connection = std::make_unique<PostgresConnection>();
        std::string error;
        if (!connection->connect(location_, error)) {
            return false;
        }
        probe_ = std::move(connection);
    }
    PGresult* result = PQexec(probe_->handle(), "SELECT 1");
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok) {
        probe_.reset();
    }
    return ok;
}

bool PostgresDatabase::migrate()
{
    direct_.exec("BEGIN");
    try {
        direct_.exec(kSchemaLock);
        std::int64_t current = 0;
        {
            Statement exists = prepare("SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema() "
                                       "AND tablename = 'schema_version'");
            exists.step();
            if (exists.integer(0) != 0) {
                Statement version = prepare("SELECT MAX(version) FROM schema_version");
                version.step();
                current = version.integer(0);
            }
        }
        if (current < 0 || current > kSchemaVersion) {
            serverLog(
                "database schema version " + std::to_string(current) + " is not supported by this build");
            direct_.exec("ROLLBACK");
            return false;
        }
        if (current == 0) {
            direct_.exec(Schema::postgres().c_str());
            current = 1;
        }
        // Under the schema lock, in one transaction: every process sees the old schema or the new.
        for (std::size_t step = std::size_t(current) - 1; step < Schema::upgrades().size(); ++step) {
            for (const std::string& statement : Schema::upgrades()[step]) {
                direct_.exec(statement.c_str());
            }
        }
        if (current != kSchemaVersion) {
            direct_.exec("DELETE FROM schema_version");
            direct_.exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")").c_str());
        }
        direct_.exec("COMMIT");
    } catch (const DatabaseError&) {
        direct_.exec("ROLLBACK");
        throw;
    }
    return true;
}

PostgresConnection& PostgresDatabase::current()
{
    return leaseOwner == this ? *leased : direct_;
}

Statement PostgresDatabase::prepare(std::string_view sql)
{
    PostgresConnection& connection = current();
    return Statement(std::make_unique<PostgresStatement>(connection, connection.prepared(sql)));
}

void PostgresDatabase::exec(const char* sql)
{
    current().exec(sql);
}

void PostgresDatabase::begin()
{
    // Read committed: requests of different players never fail each other. The rows a request
    // changes are read FOR UPDATE (an account) or changed by conditional updates and kept once by
    // keys (a round closes only while open, an order id is granted once), so a read-then-write of
    // the same rows by another process waits for this COMMIT and sees it.
    exec("BEGIN ISOLATION LEVEL READ COMMITTED");
}

void PostgresDatabase::runStartUp(const std::function<void()>& work)
{
    direct_.exec("BEGIN");
    try {
        // The schema's own lock: a second process starting now waits, then finds the work done.
        direct_.exec(kSchemaLock);
        work();
        direct_.exec("COMMIT");
    } catch (...) {
        try {
            direct_.exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // The connection is gone; the transaction went with it.
        }
        throw;
    }
}

void PostgresDatabase::repairConnection()
{
    current().repairIfBroken();
}

PostgresDatabase::Lease::Lease(PostgresDatabase& db)
    : db_(db)
{
    std::unique_lock<std::mutex> lock(db.mutex_);
    if (db.free_.empty()) {
        const auto waited = std::chrono::steady_clock::now();
        db.released_.wait(lock, [&db] { return !db.free_.empty(); });
        ServerMetrics::shared().poolWait(std::chrono::duration<double>(std::chrono::steady_clock::now() - waited).count());
    }
    connection_ = db.free_.back();
    db.free_.pop_back();
    lock.unlock();
    connection_->repairIfBroken();
    leaseOwner = &db;
    leased = connection_;
}

PostgresDatabase::Lease::~Lease()
{
    leaseOwner = nullptr;
    leased = nullptr;
    {
        std::lock_guard<std::mutex> lock(db_.mutex_);
        db_.free_.push_back(connection_);
    }
    db_.released_.notify_one();
}
