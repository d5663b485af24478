#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// What one database backend does for a prepared statement; Statement is the handle the stores
/// hold. Parameters are numbered from 1, columns from 0.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;
    virtual void bind(int index, std::int64_t value) = 0;
    virtual void bind(int index, std::string_view value) = 0;
    virtual void bindNull(int index) = 0;
    /// Steps once: true while a row is available, false when done.
    virtual bool step() = 0;
    virtual std::int64_t integer(int column) const = 0;
    /// Text of the column (empty for NULL).
    virtual std::string text(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    /// Runs a write to its end: the number of rows it changed.
    virtual std::int64_t runCountingChanges() = 0;
    /// Runs an INSERT of one row, its SQL ended with Database::insertIdClause(): the new row's id.
    virtual std::int64_t runInsert() = 0;
    /// The handle is done with the statement: results and bindings are dropped so it can be reused.
    virtual void finish() = 0;
};
