/*
 * Issues random session tokens and later maps them back to user ids. open() and userOf() both pass
 * the token through hashOf(), so the table is searched by digest and the plain token exists only
 * in the value returned to the caller.
 */
#include "server/storage/SessionStore.h"

#include <openssl/sha.h>

#include <cstdlib>

namespace {

// Writes two digits per byte, high half first: the byte 175 becomes "af".
std::string hex(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(2 * count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return text;
}

} // namespace

SessionStore::SessionStore(Database& db)
    : db_(db)
{
}

void SessionStore::ensureTable()
{
    // The foreign key needs the accounts table to exist first; deleting an account then deletes
    // its sessions too.
    db_.exec("CREATE TABLE IF NOT EXISTS sessions ("
             " token_hash TEXT PRIMARY KEY,"
             " user_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
             " device_id TEXT NOT NULL,"
             " created_at INTEGER NOT NULL)");
    db_.exec("CREATE INDEX IF NOT EXISTS sessions_device ON sessions(device_id)");
}

std::string SessionStore::hashOf(const std::string& token)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return hex(digest, sizeof digest);
}

std::string SessionStore::open(
    std::int64_t userId, const std::string& deviceId, std::int64_t now, RandomSource& random)
{
    unsigned char bytes[32];
    random.fill(bytes, sizeof bytes);
    const std::string token = hex(bytes, sizeof bytes);
    // Removal goes by device alone, so a login also ends a session another user had on that
    // device.
    db_.prepare("DELETE FROM sessions WHERE device_id = ?1").bind(1, deviceId).run();
    db_.prepare("INSERT INTO sessions (token_hash, user_id, device_id, created_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, hashOf(token))
        .bind(2, userId)
        .bind(3, deviceId)
        .bind(4, now)
        .run();
    return token;
}

std::optional<std::int64_t> SessionStore::userOf(const std::string& token, std::int64_t openedSince)
{
    // Tokens are 32 bytes in hexadecimal, so any other length cannot match and is turned away
    // before hashing and querying.
    if (token.size() != 64) {
        return std::nullopt;
    }
    Statement s = db_.prepare("SELECT user_id FROM sessions WHERE token_hash = ?1 AND created_at >= ?2");
    s.bind(1, hashOf(token)).bind(2, openedSince);
    if (!s.step()) {
        return std::nullopt;
    }
    return s.integer(0);
}
