/*
 * Opens one SQLite connection, sets it up, creates the schema in a new file and hands out reusable
 * prepared statements. open() must succeed before other calls, since they all use the connection
 * it makes. Failures in exec() become exceptions, which open() turns into a logged false.
 */
#include "server/SqliteDatabase.h"

#include "server/DatabaseError.h"
#include "server/Schema.h"
#include "server/ServerLog.h"

#include <sqlite3.h>

SqliteDatabase::SqliteDatabase(std::string path)
    : path_(std::move(path))
{
}

SqliteDatabase::~SqliteDatabase()
{
    // Cached statements must be finalised first: sqlite3_close refuses to close a connection that
    // still has any.
    cache_.clear();
    sqlite3_close(db_);
}

bool SqliteDatabase::open(Sync sync)
{
    const std::string& path = path_;
    if (sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open usually still yields a handle that carries the message; it is null only
        // when memory ran out.
        serverLog("cannot open database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
        return migrate();
    } catch (const DatabaseError& error) {
        serverLog(std::string("database set-up failed: ") + error.what());
        return false;
    }
}

bool SqliteDatabase::migrate()
{
    Statement version = prepare("PRAGMA user_version");
    version.step();
    std::int64_t current = version.integer(0);
    if (current == kSchemaVersion) {
        // Counting recent entries of one kind (failed restores) must not scan the whole audit.
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        return true;
    }
    // A new file reports 0 and falls through to schema creation; any other number is refused
    // untouched.
    if (current != 0) {
        serverLog("database schema version " + std::to_string(current) + " is not supported by this build");
        return false;
    }
    // Tables, index and version number commit together, so an interrupted set-up leaves version 0
    // and the next open starts again.
    exec("BEGIN IMMEDIATE");
    try {
        exec(Schema::sqlite());
        exec("PRAGMA user_version=1");
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        exec("COMMIT");
    } catch (const DatabaseError&) {
        exec("ROLLBACK");
        throw;
    }
    return true;
}

Statement SqliteDatabase::prepare(std::string_view sql)
{
    // Keyed by the exact SQL text, so values belong in parameters: text spliced into the SQL would
    // add an entry per value.
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql, true)).first;
    }
    if (!it->second->take()) {
        // The same statement is still being stepped further up the call: use a fresh one.
        return Statement(std::make_unique<SqliteStatement>(db_, sql, false));
    }
    return Statement(it->second.get());
}

void SqliteDatabase::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied and freed before the throw.
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void SqliteDatabase::begin()
{
    exec("BEGIN IMMEDIATE");
}
