/*
 * Keeps players' inbox messages and a per-day tally of what each sender has sent, in the tables
 * inbox and social_sends. Reads go through one row mapper, and each method prepares its statement
 * from the shared database. No method opens a transaction, so callers that need several steps to
 * hold together must run them inside one.
 */
#include "server/InboxStore.h"

namespace {

InboxMessage readMessage(const Statement& s)
{
    // Columns are read by position, so both SELECT lists that feed this must keep the order id,
    // to, from, type, item.
    return { s.integer(0), s.text(1), s.text(2), s.text(3), int(s.integer(4)) };
}

} // namespace

InboxStore::InboxStore(Database& db)
    : db_(db)
{
}

std::vector<InboxMessage> InboxStore::to(const std::string& facebookId)
{
    // Returns the 100 lowest ids at most; count() has no such cap and can report more than this
    // list holds.
    Statement s = db_.prepare("SELECT id, to_facebook_id, from_facebook_id, type, item FROM inbox "
                              "WHERE to_facebook_id = ?1 ORDER BY id LIMIT 100");
    s.bind(1, facebookId);
    std::vector<InboxMessage> messages;
    while (s.step()) {
        messages.push_back(readMessage(s));
    }
    return messages;
}

int InboxStore::count(const std::string& facebookId)
{
    if (facebookId.empty()) {
        return 0;
    }
    Statement s = db_.prepare("SELECT COUNT(*) FROM inbox WHERE to_facebook_id = ?1");
    s.bind(1, facebookId);
    // COUNT(*) yields one row even when nothing matches, so the result of step() needs no check.
    s.step();
    return int(s.integer(0));
}

std::optional<InboxMessage> InboxStore::byId(std::int64_t id)
{
    Statement s
        = db_.prepare("SELECT id, to_facebook_id, from_facebook_id, type, item FROM inbox WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) {
        return std::nullopt;
    }
    return readMessage(s);
}

std::int64_t InboxStore::add(const InboxMessage& m, std::int64_t now)
{
    db_.prepare("INSERT INTO inbox (to_facebook_id, from_facebook_id, type, item, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, m.to)
        .bind(2, m.from)
        .bind(3, m.type)
        .bind(4, std::int64_t(m.item))
        .bind(5, now)
        .run();
    // The id belongs to the connection's latest insert, so it must be read before another insert
    // runs there.
    return db_.lastInsertId();
}

void InboxStore::remove(std::int64_t id)
{
    db_.prepare("DELETE FROM inbox WHERE id = ?1").bind(1, id).run();
}

void InboxStore::removeAll(const std::string& facebookId)
{
    // ?1 stands twice in the SQL but is one parameter, bound once; messages received and sent both
    // go.
    db_.prepare("DELETE FROM inbox WHERE to_facebook_id = ?1 OR from_facebook_id = ?1")
        .bind(1, facebookId)
        .run();
    db_.prepare("DELETE FROM social_sends WHERE from_facebook_id = ?1").bind(1, facebookId).run();
}

bool InboxStore::countSend(
    const std::string& facebookId, std::int64_t day, const std::string& kind, int limit)
{
    // The count is read here and written back below, so both statements must share one transaction
    // or two sends could store the same number. With limit 3 and 2 stored, 3 is written and the
    // send is allowed; the next call finds 3 and returns false without writing.
    Statement s = db_.prepare(
        "SELECT count FROM social_sends WHERE from_facebook_id = ?1 AND day = ?2 AND kind = ?3");
    s.bind(1, facebookId).bind(2, day).bind(3, kind);
    std::int64_t sent = s.step() ? s.integer(0) : 0;
    if (sent >= limit) {
        return false;
    }
    db_.prepare(
           "INSERT OR REPLACE INTO social_sends (from_facebook_id, day, kind, count) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, facebookId)
        .bind(2, day)
        .bind(3, kind)
        .bind(4, sent + 1)
        .run();
    return true;
}
