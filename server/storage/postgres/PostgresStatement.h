#pragma once

#include "server/storage/StatementBackend.h"
#include "server/storage/postgres/PostgresConnection.h"

#include <optional>
#include <string>
#include <vector>

/// One run of a statement prepared on a PostgreSQL connection: parameters go as text, the whole
/// result arrives at the first step and is read row by row.
class PostgresStatement final : public StatementBackend {
public:
    PostgresStatement(PostgresConnection& connection, const PostgresConnection::Prepared& prepared);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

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
    std::optional<std::string>& parameter(int index);
    PostgresConnection& connection_;
    const PostgresConnection::Prepared& prepared_;
    std::vector<std::optional<std::string>> parameters_;
    pg_result* result_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
};
