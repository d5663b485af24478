/*
 * Stores friendships as directed pairs, the listing player first, and swaps a player's whole list
 * at once through replace(). ensureTable() has to run before the other methods if the table is not
 * there yet.
 */
#include "server/storage/FriendStore.h"

#include "server/storage/Statement.h"

FriendStore::FriendStore(Database& db)
    : db_(db)
{
}

void FriendStore::ensureTable()
{
    db_.exec("CREATE TABLE IF NOT EXISTS facebook_friends ("
             " facebook_id TEXT NOT NULL,"
             " friend_id TEXT NOT NULL,"
             " PRIMARY KEY (facebook_id, friend_id))");
}

void FriendStore::replace(const std::string& facebookId, const std::vector<std::string>& friends)
{
    // The old rows go first so that friends dropped from the new list disappear; an empty list
    // leaves the player with none. Without a surrounding transaction, a failure midway would leave
    // a partial list.
    forget(facebookId);
    for (const std::string& id : friends) {
        if (id == facebookId) {
            continue;
        }
        db_.prepare("INSERT INTO facebook_friends (facebook_id, friend_id) VALUES (?1, ?2) "
                    "ON CONFLICT (facebook_id, friend_id) DO NOTHING")
            .bind(1, facebookId)
            .bind(2, id)
            .run();
    }
}

// Only the first player's list is consulted, so the answer can differ when the arguments are
// swapped.
bool FriendStore::areFriends(const std::string& facebookId, const std::string& friendId)
{
    Statement s = db_.prepare("SELECT 1 FROM facebook_friends WHERE facebook_id = ?1 AND friend_id = ?2");
    s.bind(1, facebookId).bind(2, friendId);
    return s.step();
}

void FriendStore::forget(const std::string& facebookId)
{
    db_.prepare("DELETE FROM facebook_friends WHERE facebook_id = ?1").bind(1, facebookId).run();
}
