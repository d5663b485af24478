#pragma once

#include "protocol/EventData.h"
#include "protocol/FriendData.h"
#include "protocol/GameConfig.h"
#include "protocol/InboxData.h"
#include "protocol/PlayerData.h"

#include <memory>
#include <string>
#include <vector>

// One reply of the game server, read into fixed fields. Each endpoint sends only some sections; the
// others keep their defaults (zero, empty, false).
class ResponsePacket {
public:
    // Parses a reply body; null (after logging "Invalid data") when the body is not a JSON document.
    static std::unique_ptr<ResponsePacket> create(const std::string& body);

    // Fills the fields from a reply body; false only when the body is not a JSON document.
    bool init(const std::string& body);

    /// `status` of a reply that carries no outcome: no "result_packet", or a status that is not an
    /// integer (a proxy's or a broken server's page). Every handler refuses it.
    static constexpr int kNoOutcome = -1;
    /// The server refused the request before anything was written (a database fault, a stop): sending
    /// it again is safe and may succeed.
    static constexpr int kNothingChanged = 9;
    /// The server lost the database while the request was being committed: it may or may not have
    /// been done. A kept report is sent again (the server books each once); the player is never told
    /// that it failed or that it succeeded.
    static constexpr int kOutcomeUnknown = 10;

    /// Whether the server has dealt with the request for good: done, or refused for a reason that
    /// sending it again cannot change. A kept report is forgotten only then.
    bool isSettled() const
    {
        return status != kNoOutcome && status != kNothingChanged && status != kOutcomeUnknown;
    }

    int status = 0; // 0 success, kNoOutcome, anything else a refusal
    std::string message;
    PlayerData playerData;
    GameConfig config;
    std::vector<InboxData> inboxList;
    std::vector<FriendData> friendList; // "friend_packet": the friends who play
    std::vector<std::vector<bool>> collectionList; // per theme, one entry per piece, true when owned
    EventData eventNotice;
    EventData promotion;
    EventData promotion2;
    EventData promotion3;
    int hasReward = 0;
    std::string rewardDescription;
    std::string maintainTitle;
    std::string maintainNotice;
    std::string noticeTitle;
    std::string noticeNotice;
    std::string updateNotice;
    std::string updateUrl;
    std::string updateVersion;
    bool forceUpgrade = false;

private:
    // Parses into a packet that still holds its defaults.
    bool fill(const std::string& body);
};
