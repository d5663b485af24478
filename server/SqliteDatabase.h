#pragma once

#include "server/Database.h"
#include "server/SqliteStatement.h"

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;

/// The server's SQLite database: one connection in WAL mode with the current schema.
/// Not thread-safe; the group committer's one writer thread serialises access.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(Sync sync) override;
    Concurrency concurrency() const override { return Concurrency::OneWriter; }
    Statement prepare(std::string_view sql) override;
    void exec(const char* sql) override;
    void begin() override;

private:
    bool migrate();
    std::string path_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> cache_;
};
