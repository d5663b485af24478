#pragma once

#include <string>

// The player's account as the server last sent it ("user_packet"). The server owns the account;
// the client copies this record whole and reads balances from it.
struct PlayerData {
    int userId = 0; // 1 or more for a valid record
    std::string userCode;
    std::string facebookId;
    std::string facebookName;
    std::string facebookPic;
    std::string appleUser;
    std::string appleName;
    std::string authType;
    int level = 0;
    int exp = 0;
    int minExp = 0;
    int maxExp = 0;
    int coins = 0;
    int chips = 0;
    int keys = 0;
    int itemCoins = 0;
    int itemChips = 0;
    int itemSingle = 0;
    int itemDouble = 0;
    int itemInstant = 0;
    int itemChest = 0;
    int msgCount = 0;
    float bonusDate = 0; // seconds until the daily bonus; 0 or less means it can be claimed now
};
