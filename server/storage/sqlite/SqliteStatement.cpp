/*
 * Runs one compiled statement for SqliteDatabase, which keeps it in its cache for reuse. A cached
 * statement goes through take, binding, stepping with columns read between steps, then finish,
 * which readies it for the next taker. It only borrows the connection, so it must be destroyed
 * before the connection closes.
 */
#include "server/storage/sqlite/SqliteStatement.h"

#include "server/storage/DatabaseError.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, bool persistent)
    : db_(db)
{
    if (sqlite3_prepare_v3(
            db, sql.data(), int(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, nullptr)
        != SQLITE_OK) {
        throw DatabaseError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

bool SqliteStatement::take()
{
    if (inUse_) {
        return false;
    }
    inUse_ = true;
    return true;
}

void SqliteStatement::check(int rc, const char* what) const
{
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_));
    }
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(stmt_, index, value), "bind");
}

void SqliteStatement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go
    // away before the first step.
    check(sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT), "bind");
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(stmt_, index), "bind");
}

bool SqliteStatement::step()
{
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DatabaseError(std::string("step: ") + sqlite3_errmsg(db_));
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::text(int column) const
{
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    if (!value) {
        return {};
    }
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size; taking it from SQLite also keeps embedded zero bytes.
    return std::string(
        reinterpret_cast<const char*>(value), std::size_t(sqlite3_column_bytes(stmt_, column)));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before text() or integer(): once a read has converted the value, SQLite no longer
    // defines its reported type.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::runCountingChanges()
{
    while (step()) { }
    return sqlite3_changes64(db_);
}

std::int64_t SqliteStatement::runInsert()
{
    while (step()) { }
    // The id belongs to the connection, not to this statement, so it is read before anything else
    // can insert.
    return sqlite3_last_insert_rowid(db_);
}

void SqliteStatement::finish()
{
    // The result is ignored because reset only repeats the error that the last step already
    // raised.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    inUse_ = false;
}
