#pragma once

#include "server/game/GameService.h"

#include <string>
#include <vector>

/// Friends, the inbox, gifts and requests between Facebook players.
class SocialEndpoints {
public:
    /// "/user_new/getPlayingFriendList": Facebook token, Facebook id.
    static std::string friends(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/getInbox": Facebook id.
    static std::string inbox(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/allowInbox": action ("gift", "request", "response" or "delete"), message id.
    static std::string allow(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/sendGift": sender's Facebook id, friend's Facebook id, "gift" or "request".
    static std::string send(GameService& s, const std::vector<std::string>& f);
};
