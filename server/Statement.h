#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

/// One prepared SQLite statement. Values are always bound as parameters, never spliced into SQL.
class Statement {
public:
    /// Prepares sql on db; raises DatabaseError when the SQL is wrong.
    Statement(sqlite3* db, std::string_view sql);
    /// Uses a statement prepared before (from the database's cache); it is reset, not finalised, at
    /// the end, and inUse is cleared.
    Statement(sqlite3* db, sqlite3_stmt* cached, bool* inUse);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binds an integer to parameter index (from 1).
    Statement& bind(int index, std::int64_t value);
    /// Binds a text to parameter index (from 1).
    Statement& bind(int index, std::string_view value);
    /// Binds NULL to parameter index (from 1).
    Statement& bindNull(int index);
    /// Steps once: true while a row is available, false when done.
    bool step();
    /// Runs the statement to its end (for writes).
    void run();
    /// Integer column of the current row.
    std::int64_t integer(int column) const;
    /// Text column of the current row (empty for NULL).
    std::string text(int column) const;
    /// True when the column of the current row is NULL.
    bool isNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;
};
