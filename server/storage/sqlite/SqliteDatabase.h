#pragma once

#include "server/storage/Database.h"
#include "server/storage/sqlite/SqliteCheckpointer.h"
#include "server/storage/sqlite/SqliteStatement.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

/// The server's SQLite database: one connection in WAL mode with the current schema.
/// Not thread-safe; the group committer's one writer thread serialises access.
class SqliteDatabase final : public Database {
public:
    /// Settings of the SQLite library for the whole process; before any database is opened.
    static void configureProcess();
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(Sync sync) override;
    bool close() override;
    Concurrency concurrency() const override { return Concurrency::OneWriter; }
    Statement prepare(std::string_view sql) override;
    // SQLite tells the new row's id itself; a RETURNING clause would collect its rows in a
    // temporary table, opened and closed for every run.
    const char* insertIdClause() const override { return ""; }
    void exec(const char* sql) override;
    void begin() override;
    bool deferLogSync() override;
    bool syncsLater() const override { return logFile_ >= 0; }
    bool syncLog() override;

private:
    bool migrate();
    void checkpointAside();
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    std::string path_;
    sqlite3* db_ = nullptr;
    bool syncFull_ = false;
    // The write-ahead log, opened once more to sync it from another thread (-1: commits sync it).
    int logFile_ = -1;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    // Looked up by the caller's text itself: no copy of the SQL for every statement run.
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view> {}(sql); }
    };
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>, SqlHash, std::equal_to<>> cache_;
};
