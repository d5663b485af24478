#pragma once

#include "server/game/GameService.h"

#include <string>
#include <vector>

/// Login, start-up rewards, the daily bonus, restore, deletion and notification tokens. Each takes
/// the request's fields (already split to the right count) and returns the reply document.
class AccountEndpoints {
public:
    /// "/user_new/loginUser": device id, model, OS, language, bundle, version, Facebook token,
    /// device information, Apple user information.
    static std::string login(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/getRewardInfo": user id, version, language, platform, store.
    static std::string rewardInfo(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/setRewardFromGame": user id, 1, version, language, platform (sent in the clear).
    static std::string claimReward(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/resetBonusTime": user id.
    static std::string claimBonus(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/restoreUser": Support ID, level, current Support ID, device id, device info, "".
    static std::string restore(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/deleteUserData": Support ID, device id, device info.
    static std::string remove(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/setNotificationToken": device id, Android id, token, package, language.
    static std::string setToken(GameService& s, const std::vector<std::string>& f);
};
