#pragma once

#include "server/storage/Database.h"

#include <string>
#include <vector>

/// Each Facebook player's friends, as Facebook named them at the player's last login. Gifts and
/// requests go only to a friend on this list.
class FriendStore {
public:
    explicit FriendStore(Database& db);
    /// Makes the table if the database lacks it.
    void ensureTable();
    /// Replaces the player's friend list with this one.
    void replace(const std::string& facebookId, const std::vector<std::string>& friends);
    /// Whether `friendId` was on the player's list at the player's last login.
    bool areFriends(const std::string& facebookId, const std::string& friendId);
    /// Forgets the player's list (the account is deleted).
    void forget(const std::string& facebookId);

private:
    Database& db_;
};
