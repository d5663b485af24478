#pragma once

#include <string>
#include <vector>

/// The tables of the current schema version, in each backend's words. Every balance lives in
/// accounts; every grant that must happen once has a table whose primary key makes a second grant
/// impossible (reports, purchases, startup_rewards, collection pieces per round).
class Schema {
public:
    /// SQLite: the file format every existing database has.
    static const char* sqlite();
    /// PostgreSQL: the same tables with 64-bit integers and identity columns, plus the sessions
    /// and the version table (SQLite keeps its version in PRAGMA user_version).
    static std::string postgres();

    /// The steps from version 1 to the current one: entry k takes version k + 1 to k + 2, a list of
    /// statements both backends run (version 2: the seed each round was dealt from, rounds bought
    /// before it have none; the Facebook friends table, made at start by earlier builds).
    static const std::vector<std::vector<std::string>>& upgrades();
};
