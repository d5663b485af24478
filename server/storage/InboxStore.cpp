/*
 * Handles two tables: inbox holds messages until they are removed, and social_sends holds one
 * counter per sender, day and kind. Adding a message does not touch the counter, so a caller that
 * enforces a daily limit has to call countSend() as well and heed its answer.
 */
#include "server/storage/InboxStore.h"

namespace {

// Reads by position, so each SELECT passed here must list id, receiver, sender, type and item in
// this order.
InboxMessage readMessage(const Statement& s)
{
    return { s.integer(0), s.text(1), s.text(2), s.text(3), int(s.integer(4)) };
}

} // namespace

InboxStore::InboxStore(Database& db)
    : db_(db)
{
}

std::vector<InboxMessage> InboxStore::to(const std::string& facebookId)
{
    // At most the 100 oldest messages are returned; later ones show up once earlier ones are
    // removed, while count() reports them all.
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
    // An empty id means no inbox to look in, so the query is spared.
    if (facebookId.empty()) {
        return 0;
    }
    Statement s = db_.prepare("SELECT COUNT(*) FROM inbox WHERE to_facebook_id = ?1");
    s.bind(1, facebookId);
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
    Statement s = db_.prepare("INSERT INTO inbox (to_facebook_id, from_facebook_id, type, item, created_at) "
                              "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
    s.bind(1, m.to).bind(2, m.from).bind(3, m.type).bind(4, std::int64_t(m.item)).bind(5, now);
    s.step();
    return s.integer(0);
}

void InboxStore::remove(std::int64_t id)
{
    db_.prepare("DELETE FROM inbox WHERE id = ?1").bind(1, id).run();
}

// Deletes messages in both directions, so other players also lose what this player sent them.
void InboxStore::removeAll(const std::string& facebookId, std::int64_t today)
{
    db_.prepare("DELETE FROM inbox WHERE to_facebook_id = ?1 OR from_facebook_id = ?1")
        .bind(1, facebookId)
        .run();
    // Today's send counts stay: a deleted account logged in again the same day gets no second day's
    // gifts. They hold nothing but the Facebook id and a count, and earlier days' go now.
    db_.prepare("DELETE FROM social_sends WHERE from_facebook_id = ?1 AND day < ?2")
        .bind(1, facebookId)
        .bind(2, today)
        .run();
}

bool InboxStore::countSend(
    const std::string& facebookId, std::int64_t day, const std::string& kind, int limit)
{
    // The limit in the SQL guards only the update of an existing counter. The first send of a day
    // is a plain insert, so without this check a limit of 0 would still let one through.
    if (limit <= 0) {
        return false;
    }
    // One conditional write: the count goes up only while under the limit.
    Statement s = db_.prepare(
        "INSERT INTO social_sends (from_facebook_id, day, kind, count) VALUES (?1, ?2, ?3, 1) "
        "ON CONFLICT (from_facebook_id, day, kind) DO UPDATE SET count = social_sends.count + 1 "
        "WHERE social_sends.count < ?4 RETURNING count");
    s.bind(1, facebookId).bind(2, day).bind(3, kind).bind(4, std::int64_t(limit));
    // A row comes back only if the send was counted. With limit 2, the first call inserts 1, the
    // second raises it to 2, and the third fails 2 < 2, returns no row and yields false.
    return s.step();
}
