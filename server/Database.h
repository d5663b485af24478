#pragma once

#include "server/Statement.h"

#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

/// The server's SQLite database: one connection in WAL mode with the current schema.
/// Not thread-safe; the request dispatcher serialises access.
class Database {
public:
    /// Durability of a commit: Full syncs the log on every commit (an acknowledged grant survives a
    /// power cut); Normal syncs at checkpoints (survives a crash of the server, not of the machine).
    enum class Sync { Full, Normal };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens or creates the file at path and brings its schema up to date; false (logged) on failure.
    bool open(const std::string& path, Sync sync);
    /// Checkpoints the write-ahead log into the database file (leaving the log empty) and closes
    /// the connection; false (logged) when the checkpoint or the close failed. Closing twice is
    /// harmless; the destructor closes too.
    bool close();
    /// Prepares one statement; statements are kept and reused, so SQL is parsed once.
    Statement prepare(std::string_view sql);
    /// Runs SQL without parameters (schema and transaction control only).
    void exec(const char* sql);
    /// Row id of the last insert.
    std::int64_t lastInsertId() const;
    /// Rows changed by the last write.
    int changes() const;
    /// The schema version this build writes.
    static constexpr int kSchemaVersion = 1;

private:
    bool migrate();
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Cached> cache_;
};
