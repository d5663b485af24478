#pragma once

#include "server/common/RandomSource.h"
#include "server/storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>

/// The sessions of logged-in players: each login opens one, bound to the player's user id and the
/// device that logged in, and replaces that device's earlier one. The client holds only the token
/// (an HTTP-only cookie); the database keeps its SHA-256, never the token itself.
class SessionStore {
public:
    explicit SessionStore(Database& db);
    /// Makes the table if the database lacks it.
    void ensureTable();
    /// Opens a session for the user on the device and returns its token: 256 bits from `random` (the
    /// server's cryptographic source), as 64 hexadecimal digits.
    std::string open(
        std::int64_t userId, const std::string& deviceId, std::int64_t now, RandomSource& random);
    /// The user id of the session with this token if it was opened at `openedSince` or later (an
    /// older one has expired), or nothing.
    std::optional<std::int64_t> userOf(const std::string& token, std::int64_t openedSince);

private:
    static std::string hashOf(const std::string& token);
    Database& db_;
};
