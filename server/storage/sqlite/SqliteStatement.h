#pragma once

#include "server/storage/StatementBackend.h"

struct sqlite3;
struct sqlite3_stmt;

/// One prepared SQLite statement.
class SqliteStatement final : public StatementBackend {
public:
    /// Prepares sql on db; raises DatabaseError when the SQL is wrong. persistent: kept for reuse.
    SqliteStatement(sqlite3* db, std::string_view sql, bool persistent);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Marks the statement taken by a handle; false when one holds it already.
    bool take();

    void bind(int index, std::int64_t value) override;
    void bind(int index, std::string_view value) override;
    void bindNull(int index) override;
    bool step() override;
    std::int64_t integer(int column) const override;
    std::string text(int column) const override;
    bool isNull(int column) const override;
    std::int64_t runCountingChanges() override;
    std::int64_t runInsert() override;
    void finish() override;

private:
    void check(int rc, const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool inUse_ = false;
};
