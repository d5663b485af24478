/*
 * Each method runs a single prepared statement on the audit table and opens no transaction itself,
 * so grouping a write with other changes is left to the caller. Counts compare kind and detail for
 * exact equality.
 */
#include "server/storage/AuditLog.h"

AuditLog::AuditLog(Database& db)
    : db_(db)
{
}

void AuditLog::write(std::int64_t userId, std::int64_t roundId, const std::string& kind,
    const std::string& detail, std::int64_t now)
{
    Statement s
        = db_.prepare("INSERT INTO audit (user_id, round_id, kind, detail, at) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, userId);
    // A roundId of 0 or below is stored as NULL, so the row refers to no round.
    roundId > 0 ? s.bind(2, roundId) : s.bindNull(2);
    s.bind(3, kind).bind(4, detail).bind(5, now).run();
}

int AuditLog::countSince(const std::string& kind, const std::string& detail, std::int64_t since)
{
    Statement s = db_.prepare("SELECT COUNT(*) FROM audit WHERE kind = ?1 AND detail = ?2 AND at >= ?3");
    s.bind(1, kind).bind(2, detail).bind(3, since);
    s.step();
    return int(s.integer(0));
}

int AuditLog::countSince(const std::string& kind, std::int64_t since)
{
    Statement s = db_.prepare("SELECT COUNT(*) FROM audit WHERE kind = ?1 AND at >= ?2");
    s.bind(1, kind).bind(2, since);
    s.step();
    return int(s.integer(0));
}

// The bound is strict while countSince includes its own, so an entry written exactly at the given
// time is still counted and survives.
void AuditLog::forgetBefore(const std::string& kind, std::int64_t before)
{
    db_.prepare("DELETE FROM audit WHERE kind = ?1 AND at < ?2").bind(1, kind).bind(2, before).run();
}
