#pragma once

#include "server/storage/StatementBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// One prepared statement of either backend. Values are always bound as parameters, never spliced
/// into SQL. SQL names parameters ?1, ?2, … in the dialect SQLite and PostgreSQL both accept.
class Statement {
public:
    /// A statement the handle owns (ended with it).
    explicit Statement(std::unique_ptr<StatementBackend> owned);
    /// A statement kept by its database for reuse; the handle only finishes it.
    explicit Statement(StatementBackend* kept);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    /// Binds an integer to parameter index (from 1).
    Statement& bind(int index, std::int64_t value);
    /// Binds a text to parameter index (from 1).
    Statement& bind(int index, std::string_view value);
    /// Binds NULL to parameter index (from 1).
    Statement& bindNull(int index);
    /// Steps once: true while a row is available, false when done.
    bool step() { return backend_->step(); }
    /// Runs the statement to its end (for writes).
    void run();
    /// Runs a write to its end: the number of rows it changed.
    std::int64_t runCountingChanges() { return backend_->runCountingChanges(); }
    /// Runs an INSERT of one row, its SQL ended with Database::insertIdClause(): the new row's id.
    std::int64_t runInsert() { return backend_->runInsert(); }
    /// Integer column of the current row.
    std::int64_t integer(int column) const { return backend_->integer(column); }
    /// Text column of the current row (empty for NULL).
    std::string text(int column) const { return backend_->text(column); }
    /// True when the column of the current row is NULL.
    bool isNull(int column) const { return backend_->isNull(column); }

private:
    std::unique_ptr<StatementBackend> owned_;
    StatementBackend* backend_;
};
