#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

/// A fresh, empty database on the backend of this test run, read back by the tests with a
/// connection of their own. PELLAMOR_TEST_POSTGRES (the libpq query part of a throw-away cluster,
/// "host=/tmp/…&port=5432&user=postgres") makes it a new PostgreSQL database, dropped at the end;
/// without it, an SQLite file.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& sqliteFile)
    {
        const char* cluster = std::getenv("PELLAMOR_TEST_POSTGRES");
        if (!cluster || !*cluster) {
            location_ = sqliteFile;
            return;
        }
        static std::atomic<int> counter { 0 };
        query_ = cluster;
        name_ = "pellamor_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        admin("DROP DATABASE IF EXISTS " + name_);
        admin("CREATE DATABASE " + name_);
        location_ = "postgresql:///" + name_ + "?" + query_;
        postgres_ = true;
    }
    /// Reads a database someone else made and keeps (an SQLite file or a "postgresql://" URI).
    struct Existing {
        std::string location;
    };
    explicit TestDatabase(Existing existing)
        : location_(std::move(existing.location))
        , postgres_(location_.rfind("postgresql://", 0) == 0)
    {
    }
    ~TestDatabase()
    {
        if (reader_) {
            PQfinish(reader_);
        }
        if (!name_.empty()) {
            try {
                admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (const std::exception&) {
                // The cluster is thrown away at the end of the run anyway.
            }
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// What the server's "database" member is set to.
    const std::string& location() const { return location_; }
    bool postgres() const { return postgres_; }

    /// The first column of the first row of a query, as text ("" when there is none).
    std::string text(const std::string& sql) const
    {
        if (postgres()) {
            PGresult* result = PQexec(reader(), sql.c_str());
            std::string value = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0
                ? PQgetvalue(result, 0, 0)
                : "";
            PQclear(result);
            return value;
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(location_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* v = sqlite3_column_text(s, 0);
            value = v ? reinterpret_cast<const char*>(v) : "";
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }
    /// The same as an integer (-1 when there is none).
    std::int64_t scalar(const std::string& sql) const
    {
        std::string value = text(sql);
        return value.empty() ? -1 : std::strtoll(value.c_str(), nullptr, 10);
    }
    /// Every row of every table, as text: equal snapshots mean nothing changed.
    std::string snapshot() const { return postgres() ? postgresSnapshot() : sqliteSnapshot(); }

private:
    void admin(const std::string& sql) const
    {
        PGconn* conn = PQconnectdb(("postgresql:///postgres?" + query_).c_str());
        PGresult* result = PQexec(conn, sql.c_str());
        bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        std::string error = PQerrorMessage(conn);
        PQclear(result);
        PQfinish(conn);
        if (!ok) {
            throw std::runtime_error("test database: " + error);
        }
    }
    PGconn* reader() const
    {
        if (!reader_) {
            reader_ = PQconnectdb(location_.c_str());
        }
        return reader_;
    }
    std::string postgresSnapshot() const
    {
        std::string all;
        PGresult* tables = PQexec(reader(),
            "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename");
        for (int t = 0; t < PQntuples(tables); ++t) {
            std::string table = PQgetvalue(tables, t, 0);
            all += "[" + table + "]\n";
            // Each row as one text, sorted: PostgreSQL keeps no row order of its own.
            PGresult* rows = PQexec(reader(), ("SELECT r::text FROM \"" + table + "\" r ORDER BY 1").c_str());
            for (int i = 0; i < PQntuples(rows); ++i) {
                all += std::string(PQgetvalue(rows, i, 0)) + "\n";
            }
            PQclear(rows);
        }
        PQclear(tables);
        return all;
    }
    std::string sqliteSnapshot() const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(location_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string all;
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            all += "[" + table + "]\n";
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &rows, nullptr);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                    const unsigned char* v = sqlite3_column_text(rows, i);
                    all += (v ? reinterpret_cast<const char*>(v) : "NULL") + std::string("|");
                }
                all += "\n";
            }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
        sqlite3_close(db);
        return all;
    }

    std::string location_;
    std::string query_;
    std::string name_; // of the PostgreSQL database this one made (and drops)
    bool postgres_ = false;
    mutable PGconn* reader_ = nullptr;
};
