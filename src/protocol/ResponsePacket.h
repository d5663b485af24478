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

    int status = 0; // 0 success, -1 no outcome in the reply, anything else a refusal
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
