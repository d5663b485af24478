/*
 * Holds bound values as text until the first step(), which runs the prepared statement and fetches
 * the whole result; later steps only move row_ through it. Bind everything before that step, since
 * values bound while a result is held are not sent, and read columns only after step() returned
 * true.
 */
#include "server/storage/postgres/PostgresStatement.h"

#include "server/storage/DatabaseError.h"

#include <libpq-fe.h>

#include <cstdlib>

PostgresStatement::PostgresStatement(
    PostgresConnection& connection, const PostgresConnection::Prepared& prepared)
    : connection_(connection)
    , prepared_(prepared)
    , parameters_(std::size_t(prepared.parameters))
{
}

PostgresStatement::~PostgresStatement()
{
    PQclear(result_);
}

std::optional<std::string>& PostgresStatement::parameter(int index)
{
    if (index < 1 || std::size_t(index) > parameters_.size()) {
        throw DatabaseError("bind: no parameter " + std::to_string(index));
    }
    return parameters_[std::size_t(index - 1)];
}

void PostgresStatement::bind(int index, std::int64_t value)
{
    parameter(index) = std::to_string(value);
}

void PostgresStatement::bind(int index, std::string_view value)
{
    parameter(index) = std::string(value);
}

void PostgresStatement::bindNull(int index)
{
    parameter(index).reset();
}

bool PostgresStatement::step()
{
    if (!result_) {
        std::vector<const char*> values;
        for (const std::optional<std::string>& p : parameters_) {
            // A parameter left unbound or reset goes as a null pointer, which libpq sends as NULL.
            values.push_back(p ? p->c_str() : nullptr);
        }
        PGresult* result = PQexecPrepared(connection_.handle(), prepared_.name.c_str(), int(values.size()),
            values.data(), nullptr, nullptr, 0);
        // check() clears a failed result before it throws, so result_ is set only afterwards and
        // the destructor cannot clear it twice.
        connection_.check(result, "step");
        result_ = result;
        rows_ = PQntuples(result_);
    }
    // row_ starts at -1: with two rows, the steps give 0 and 1 (true), then 2 (false), where it
    // stays.
    if (row_ < rows_) {
        ++row_;
    }
    return row_ < rows_;
}

std::int64_t PostgresStatement::runCountingChanges()
{
    while (step()) { }
    // The count comes from the command's status, not from fetched rows, so the write needs no
    // RETURNING.
    return std::strtoll(PQcmdTuples(result_), nullptr, 10);
}

std::int64_t PostgresStatement::runInsert()
{
    if (!step()) {
        throw DatabaseError("insert returned no id");
    }
    return integer(0);
}

std::int64_t PostgresStatement::integer(int column) const
{
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
}

std::string PostgresStatement::text(int column) const
{
    return std::string(PQgetvalue(result_, row_, column), std::size_t(PQgetlength(result_, row_, column)));
}

bool PostgresStatement::isNull(int column) const
{
    return PQgetisnull(result_, row_, column) != 0;
}

void PostgresStatement::finish()
{
    PQclear(result_);
    result_ = nullptr;
}
