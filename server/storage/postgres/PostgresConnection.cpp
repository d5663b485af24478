#include "server/storage/postgres/PostgresConnection.h"

#include "server/storage/DatabaseError.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstring>

namespace {

// The stores number parameters ?1, ?2, … as SQLite does; PostgreSQL spells them $1, $2, ….
// Quoted literals and identifiers are copied as they are.
std::string dollarParameters(std::string_view sql, int& highest)
{
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    highest = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            int number = 0;
            out += '$';
            while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
                number = number * 10 + (sql[++i] - '0');
                out += sql[i];
            }
            highest = std::max(highest, number);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

PostgresConnection::~PostgresConnection()
{
    PQfinish(conn_);
}

bool PostgresConnection::connect(const std::string& location, std::string& error)
{
    location_ = location;
    // No request waits for ever on the database: a connection attempt gives up after 5 s, and TCP
    // keepalives notice a database machine that went silent within about 25 s. The location's own
    // settings (a "postgresql://…?connect_timeout=…" query) come last and win.
    const char* keys[] = { "connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
        "keepalives_count", "dbname", nullptr };
    const char* values[] = { "5", "1", "10", "5", "3", location.c_str(), nullptr };
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        error = conn_ ? PQerrorMessage(conn_) : "out of memory";
        return false;
    }
    return setSessionLimits(error);
}

bool PostgresConnection::setSessionLimits(std::string& error)
{
    // A row held by another session, a statement stuck on a frozen database, a transaction left
    // open: each ends with an error the request is answered with ("busy, try again") instead of
    // holding a worker until the client gives up.
    PGresult* result = PQexec(conn_,
        "SET lock_timeout = '2s'; SET statement_timeout = '5s'; "
        "SET idle_in_transaction_session_timeout = '15s'");
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) {
        error = PQerrorMessage(conn_);
    }
    PQclear(result);
    return ok;
}

std::string PostgresConnection::withoutLocation(const std::string& error)
{
    const auto has = [&error](const char* text) {
        return error.find(text) != std::string::npos;
    };
    if (has("password authentication failed") || has("authentication failed")) {
        return "the database refused the login";
    }
    if (has("does not exist")) {
        return "no such database or user";
    }
    if (has("timeout expired")) {
        return "no answer within the connect timeout";
    }
    if (has("starting up") || has("shutting down")) {
        return "the database is starting up or shutting down";
    }
    return "the database is unreachable";
}

void PostgresConnection::repairIfBroken()
{
    if (PQstatus(conn_) == CONNECTION_BAD) {
        PQreset(conn_);
        prepared_.clear();
        std::string ignored;
        if (PQstatus(conn_) == CONNECTION_OK) {
            setSessionLimits(ignored);
        }
    }
}

void PostgresConnection::check(pg_result* result, const char* what)
{
    ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return;
    }
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // 40001: serialization failure; 40P01: deadlock. The transaction lost a race and can run again.
    bool retryable = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
    // No result, a connection that went bad, class 08 (connection exception) or 57P01-57P03 (the
    // server shutting down or not yet up): the database went away rather than refusing.
    bool lost = !result || PQstatus(conn_) == CONNECTION_BAD
        || (state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P0", 4) == 0));
    // 55P03: a lock not had within lock_timeout; 57014: a statement past statement_timeout.
    bool busy = state && (std::strcmp(state, "55P03") == 0 || std::strcmp(state, "57014") == 0);
    std::string message
        = std::string(what) + ": " + (result ? PQresultErrorMessage(result) : "no result (connection lost)");
    PQclear(result);
    throw DatabaseError(message, retryable, lost, busy);
}

const PostgresConnection::Prepared& PostgresConnection::prepared(std::string_view sql)
{
    auto it = prepared_.find(std::string(sql));
    if (it != prepared_.end()) {
        return it->second;
    }
    Prepared statement;
    statement.name = "s" + std::to_string(prepared_.size() + 1);
    std::string text = dollarParameters(sql, statement.parameters);
    PGresult* result = PQprepare(conn_, statement.name.c_str(), text.c_str(), 0, nullptr);
    check(result, "prepare");
    PQclear(result);
    return prepared_.emplace(std::string(sql), std::move(statement)).first->second;
}

void PostgresConnection::exec(const char* sql)
{
    PGresult* result = PQexec(conn_, sql);
    check(result, "exec");
    PQclear(result);
}
