#pragma once

// The reply as the game reads it. Until the protocol library's ResponsePacket is available to
// these tests, this reads the same members by the same rules (numbers in text, integers).
#include <memory>
#include <string>
#include <vector>

struct TestPlayerData {
    int userId = 0;
    std::string userCode, facebookId, facebookName, facebookPic, authType;
    int level = 0, exp = 0, minExp = 0, maxExp = 0, coins = 0, chips = 0, keys = 0;
    int itemCoins = 0, itemChips = 0, itemSingle = 0, itemDouble = 0, itemInstant = 0, itemChest = 0;
    int msgCount = 0;
    float bonusDate = 0;
};

struct TestGameConfig {
    int playerCount = 0, percent = 0, itemCool = 0, round = 0;
    int xpMin = 0, xpMax = 0, chipMin = 0, chipMax = 0, coinMin = 0, coinMax = 0, keyMin = 0, keyMax = 0;
    std::vector<int> itemP, itemA;
};

struct TestEventData {
    int id = 0, openProbability = 0, status = 0;
    std::string picture, picturePop, url;
    std::vector<std::string> productIds, buttonNames;
};

struct TestInboxData {
    int id = 0;
    std::string from, type, facebookName, facebookPic;
};

struct TestResponsePacket {
    int status = 0;
    std::string message;
    TestPlayerData playerData;
    TestGameConfig config;
    std::vector<TestInboxData> inboxList;
    std::vector<std::vector<bool>> collectionList;
    TestEventData eventNotice, promotion, promotion2, promotion3;
    int hasReward = 0;
    std::string rewardDescription, maintainTitle, maintainNotice, noticeTitle, noticeNotice;
    std::string updateNotice, updateUrl, updateVersion;
    bool forceUpgrade = false;
};

/// The parsed reply, or null when the body is not a JSON document.
std::unique_ptr<TestResponsePacket> parseReply(const std::string& body);
