#pragma once

#include "server/storage/Database.h"

#include <string>

/// Reports and requests the server had to correct, kept for the operator.
class AuditLog {
public:
    explicit AuditLog(Database& db);
    /// Adds one entry (roundId 0 when no round is concerned).
    void write(std::int64_t userId, std::int64_t roundId, const std::string& kind, const std::string& detail,
        std::int64_t now);

    /// Entries of kind with this detail written at or after since.
    int countSince(const std::string& kind, const std::string& detail, std::int64_t since);
    /// Entries of a kind since a time, whatever their detail.
    int countSince(const std::string& kind, std::int64_t since);
    /// Forgets the entries of a kind older than a time (records that only matter for a while).
    void forgetBefore(const std::string& kind, std::int64_t before);

private:
    Database& db_;
};
