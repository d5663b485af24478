#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct pg_conn;
struct pg_result;

/// One libpq connection and the statements prepared on it (by name, once per connection).
class PostgresConnection {
public:
    /// What a prepared statement is called on this connection and how many parameters it takes.
    struct Prepared {
        std::string name;
        int parameters = 0;
    };

    PostgresConnection() = default;
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    /// Connects; false with the server's reason in error (never the connection string: it may
    /// hold a password).
    bool connect(const std::string& location, std::string& error);
    /// Connects again when the server dropped the connection (a restart, a fail-over); the
    /// prepared statements are prepared again on first use.
    void repairIfBroken();
    /// The statement for sql (written with ?1, ?2, …), prepared here on first use.
    const Prepared& prepared(std::string_view sql);
    /// Runs SQL without parameters; raises DatabaseError on failure.
    void exec(const char* sql);
    pg_conn* handle() { return conn_; }
    /// A connection error as the log may show it: what went wrong, without the database's host,
    /// port, name or user (libpq's message names them).
    static std::string withoutLocation(const std::string& error);
    /// Raises DatabaseError for a failed result (clearing it); retryable for a serialization
    /// failure or a deadlock, connection-lost when the database went away.
    void check(pg_result* result, const char* what);

private:
    bool setSessionLimits(std::string& error);

    pg_conn* conn_ = nullptr;
    std::string location_;
    std::unordered_map<std::string, Prepared> prepared_;
};
