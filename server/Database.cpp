/*
 * Opens an SQLite database, creates its tables on first use and hands out prepared statements that
 * are cached by their SQL text. Opening configures the connection and then migrates it, and has to
 * succeed before anything else is called. Inside, SQLite failures travel as DatabaseError; open
 * turns those into a log line and false, while prepare and exec let them reach the caller. The
 * connection and the statement cache are shared by all calls and released in the destructor.
 */
#include "server/Database.h"

#include "server/DatabaseError.h"
#include "server/ServerLog.h"

#include <sqlite3.h>

namespace {

// Version 1 of the schema. Every balance lives in accounts; every grant that must happen once has
// a table whose primary key makes a second grant impossible (reports, purchases, startup_rewards,
// collection pieces per round).
const char* const kSchemaV1 = R"SQL(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_code TEXT NOT NULL UNIQUE,
    facebook_id TEXT UNIQUE,
    facebook_name TEXT NOT NULL DEFAULT '',
    facebook_pic TEXT NOT NULL DEFAULT '',
    auth_type TEXT NOT NULL,
    level INTEGER NOT NULL,
    exp INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    chips INTEGER NOT NULL,
    keys INTEGER NOT NULL,
    item_coins INTEGER NOT NULL,
    item_chips INTEGER NOT NULL,
    item_single INTEGER NOT NULL,
    item_double INTEGER NOT NULL,
    item_instant INTEGER NOT NULL,
    item_chest INTEGER NOT NULL,
    bonus_at INTEGER NOT NULL,
    tutorial_paid INTEGER NOT NULL DEFAULT 0,
    last_device TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE TABLE devices (
    device_id TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE
);
CREATE TABLE rounds (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    hotel INTEGER NOT NULL,
    cards INTEGER NOT NULL,
    price INTEGER NOT NULL,
    opened_at INTEGER NOT NULL,
    state INTEGER NOT NULL,
    piece_awarded INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX rounds_open ON rounds(user_id, state);
CREATE TABLE reports (
    round_id INTEGER PRIMARY KEY REFERENCES rounds(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL,
    xp INTEGER NOT NULL, coins INTEGER NOT NULL, chips INTEGER NOT NULL, keys INTEGER NOT NULL,
    item_coins INTEGER NOT NULL, item_chips INTEGER NOT NULL, item_single INTEGER NOT NULL,
    item_double INTEGER NOT NULL, item_instant INTEGER NOT NULL, item_chest INTEGER NOT NULL,
    price INTEGER NOT NULL, reported_at INTEGER NOT NULL
);
CREATE TABLE purchases (
    order_id TEXT PRIMARY KEY,
    user_id INTEGER,
    product_id TEXT NOT NULL,
    purchase_time INTEGER NOT NULL,
    granted_at INTEGER NOT NULL
);
CREATE TABLE audit (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER,
    round_id INTEGER,
    kind TEXT NOT NULL,
    detail TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE collections (
    user_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    hotel INTEGER NOT NULL,
    piece INTEGER NOT NULL,
    PRIMARY KEY (user_id, hotel, piece)
);
CREATE TABLE startup_rewards (
    user_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    reward_id TEXT NOT NULL,
    granted_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, reward_id)
);
CREATE TABLE inbox (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    to_facebook_id TEXT NOT NULL,
    from_facebook_id TEXT NOT NULL,
    type TEXT NOT NULL,
    item INTEGER NOT NULL DEFAULT -1,
    created_at INTEGER NOT NULL
);
CREATE INDEX inbox_to ON inbox(to_facebook_id);
CREATE TABLE social_sends (
    from_facebook_id TEXT NOT NULL,
    day INTEGER NOT NULL,
    kind TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (from_facebook_id, day, kind)
);
CREATE TABLE tokens (
    device_id TEXT PRIMARY KEY,
    android_id TEXT NOT NULL,
    token TEXT NOT NULL,
    package TEXT NOT NULL,
    lang TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
)SQL";

} // namespace

// Cached statements are finalized before the close, because sqlite3_close refuses to close a
// connection that still has statements. Statements handed out by prepare must therefore be gone by
// then too.
Database::~Database()
{
    for (auto& [sql, cached] : cache_) {
        sqlite3_finalize(cached.stmt);
    }
    sqlite3_close(db_);
}

bool Database::open(const std::string& path, Sync sync)
{
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use this
    // object at the same time. A failed open usually still leaves a handle, which supplies the
    // error text and is closed by the destructor.
    if (sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        serverLog("cannot open database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }
    try {
        // Waits up to five seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // With a write-ahead log, FULL syncs at each commit, so a committed transaction survives a
        // power cut; NORMAL syncs less often and may lose the latest commits, but keeps the
        // database consistent.
        exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // SQLite applies this per connection and ignores it inside a transaction, so it is set on
        // each open and before migrate begins one. The ON DELETE CASCADE rules in the schema
        // depend on it.
        exec("PRAGMA foreign_keys=ON");
        return migrate();
    } catch (const DatabaseError& error) {
        serverLog(std::string("database set-up failed: ") + error.what());
        return false;
    }
}

// Uses SQLite's user_version, which is 0 in a new file, to choose: the current version needs only
// its index ensured, 0 gets the whole schema, and any other number is refused without changes.
bool Database::migrate()
{
    Statement version(db_, "PRAGMA user_version");
    version.step();
    std::int64_t current = version.integer(0);
    if (current == kSchemaVersion) {
        // Counting recent entries of one kind (failed restores) must not scan the whole audit.
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        return true;
    }
    if (current != 0) {
        serverLog("database schema version " + std::to_string(current) + " is not supported by this build");
        return false;
    }
    // Tables and version number are committed together, so a failure part way leaves version 0 and
    // no tables, and the next open starts again. IMMEDIATE takes the write lock at once instead of
    // at the first write.
    exec("BEGIN IMMEDIATE");
    try {
        exec(kSchemaV1);
        // This number must equal kSchemaVersion, or the next open would refuse the file just
        // created.
        exec("PRAGMA user_version=1");
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        exec("COMMIT");
    } catch (const DatabaseError&) {
        exec("ROLLBACK");
        throw;
    }
    return true;
}

// Compiles each distinct SQL text once and keeps it until the Database is destroyed. Callers
// should bind values rather than write them into the SQL, as each new text adds a cache entry that
// is not removed.
Statement Database::prepare(std::string_view sql)
{
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        // PERSISTENT tells SQLite that the statement will be kept for long, so it takes its memory
        // from the general heap rather than from the small lookaside pool.
        if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK) {
            throw DatabaseError(std::string("prepare: ") + sqlite3_errmsg(db_));
        }
        it = cache_.emplace(std::string(sql), Cached { stmt, false }).first;
    }
    if (it->second.inUse) {
        // The same statement is still being stepped further up the call: use a fresh one.
        return Statement(db_, sql);
    }
    // The Statement gets the address of the flag inside the cache entry, so entries must stay in
    // place while the cache grows, and a Statement must not outlive this Database.
    return Statement(db_, it->second.stmt, &it->second.inUse);
}

// Runs all statements in the text, which lets the whole schema go through in one call; prepare
// compiles just the first statement of its text. Result rows are discarded.
void Database::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer.
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

// The row id of the latest successful insert on this connection, or 0 if there was none; read it
// before the next insert replaces it.
std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

// Counts the rows changed directly by the latest INSERT, UPDATE or DELETE; rows removed by a
// foreign key cascade are not included.
int Database::changes() const
{
    return sqlite3_changes(db_);
}
