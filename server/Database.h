#pragma once

#include "server/Statement.h"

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
    static std::unique_ptr<Database> forLocation(const std::string& location, int connections);

    /// Opens (or creates) it and brings its schema up to date; false (logged) on failure.
    virtual bool open(Sync sync) = 0;
    virtual Concurrency concurrency() const = 0;
    /// Prepares one statement; statements are kept and reused, so SQL is parsed once.
    virtual Statement prepare(std::string_view sql) = 0;
    /// Runs SQL without parameters (schema and transaction control only).
    virtual void exec(const char* sql) = 0;
    /// Starts a write transaction (serializable on PostgreSQL).
    virtual void begin() = 0;
    /// The schema version this build writes.
    static constexpr int kSchemaVersion = 1;
};
