#pragma once

#include "server/storage/Statement.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// The server's storage: SQLite (a file, the default) or PostgreSQL (a server several server
/// processes share). Stores write SQL both accept; only the schema differs per backend.
class Database {
public:
    /// Durability of a commit: Full syncs the log on every commit (an acknowledged grant survives a
    /// power cut); Normal syncs at checkpoints (survives a crash of the server, not of the machine).
    enum class Sync { Full, Normal };
    /// How requests may use the database: one writer at a time (SQLite, requests share group
    /// commits) or a transaction per request on connections of a pool, side by side (PostgreSQL).
    enum class Concurrency { OneWriter, Pooled };

    virtual ~Database() = default;
    /// A database for the configured location: "postgresql://…" (or "postgres://…") names a
    /// PostgreSQL database, anything else an SQLite file. Not opened yet.
    /// `startWaitSeconds`: how long a PostgreSQL database that does not answer at start is waited for.
    static std::unique_ptr<Database> forLocation(
        const std::string& location, int connections, int startWaitSeconds = 0);

    /// Opens (or creates) it and brings its schema up to date; false (logged) on failure.
    virtual bool open(Sync sync) = 0;
    /// Leaves the storage clean and closes it: SQLite checkpoints its write-ahead log into the
    /// database file (leaving the log empty), PostgreSQL closes its connections. False (logged) when
    /// that failed. Closing twice is harmless; the destructor closes too.
    virtual bool close() = 0;
    virtual Concurrency concurrency() const = 0;
    /// Whether the database answers now (a trivial query on a connection of its own, for the
    /// server's readiness); an open SQLite file always does. Called from one thread at a time.
    virtual bool answers() { return true; }
    /// Prepares one statement; statements are kept and reused, so SQL is parsed once.
    virtual Statement prepare(std::string_view sql) = 0;
    /// What ends a SELECT of rows the transaction is about to change, so that a concurrent request
    /// for the same rows waits for this one's COMMIT (" FOR UPDATE" on PostgreSQL, whose requests run
    /// side by side; nothing on SQLite, whose one writer runs them one after another).
    virtual const char* lockRowsClause() const { return ""; }
    /// What ends an INSERT so that Statement::runInsert() learns the new row's id.
    virtual const char* insertIdClause() const { return " RETURNING id"; }
    /// Runs SQL without parameters (schema and transaction control only).
    virtual void exec(const char* sql) = 0;
    /// Starts a write transaction (read committed on PostgreSQL, with the changed rows locked).
    virtual void begin() = 0;
    /// Lets a COMMIT return once its log is written but before it is on disk, leaving that to
    /// syncLog(), so that a writer can run the next transactions while another thread syncs (SQLite
    /// with Sync::Full). A reply may then be handed out only after a syncLog() begun after its
    /// commit. False when this database does not (its commits are durable when they return).
    virtual bool deferLogSync() { return false; }
    /// Whether commits leave syncing to syncLog() (see deferLogSync).
    virtual bool syncsLater() const { return false; }
    /// Puts every commit so far on disk (see deferLogSync); safe beside the writing thread. False
    /// (logged) when the disk failed.
    virtual bool syncLog() { return true; }
    /// Runs what a start writes (tables added beside the schema, the sandbox players) in one
    /// transaction: on PostgreSQL under the start-up lock, so that processes starting together write
    /// it once; on SQLite, where one process owns the file, as it is.
    virtual void runStartUp(const std::function<void()>& work)
    {
        exec("BEGIN");
        try {
            work();
            exec("COMMIT");
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }
    /// The schema version this build writes.
    static constexpr int kSchemaVersion = 2;
};
