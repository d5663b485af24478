/*
 * Wraps a prepared SQLite statement through binding, stepping and reading columns, with errors
 * raised as DatabaseError. A statement is either owned and finalised at the end, or borrowed from
 * a cache and handed back reset; a non-null inUse_ marks the second case.
 */
#include "server/Statement.h"

#include "server/DatabaseError.h"

#include <sqlite3.h>

Statement::Statement(sqlite3* db, std::string_view sql)
    : db_(db)
{
    // When preparing fails SQLite leaves stmt_ null, so the throw leaks nothing although the
    // destructor will not run.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        throw DatabaseError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
}

Statement::Statement(sqlite3* db, sqlite3_stmt* cached, bool* inUse)
    : db_(db)
    , stmt_(cached)
    , inUse_(inUse)
{
    *inUse_ = true;
}

Statement::~Statement()
{
    if (inUse_) {
        // Reset ends a read left partway through its rows but keeps the bound values; clearing
        // them stops the next user from inheriting them.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(db_));
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may end before the first
    // step.
    if (sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(db_));
    }
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(db_));
    }
    return *this;
}

bool Statement::step()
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

void Statement::run()
{
    while (step()) { }
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const
{
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    if (!value) {
        return {};
    }
    // The byte count is asked for after the text, as it then measures the UTF-8 form and keeps
    // embedded zero bytes.
    return std::string(
        reinterpret_cast<const char*>(value), std::size_t(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::isNull(int column) const
{
    // Tells NULL apart from 0 and "", which integer() and text() return for it.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
