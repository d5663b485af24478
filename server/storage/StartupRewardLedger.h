#pragma once

#include "server/storage/Database.h"

#include <string>

/// Start-up rewards already granted, once per account each.
class StartupRewardLedger {
public:
    explicit StartupRewardLedger(Database& db);
    /// True when the account already received the reward.
    bool granted(std::int64_t userId, const std::string& rewardId);
    /// Records the grant; false when it was recorded before.
    bool grant(std::int64_t userId, const std::string& rewardId, std::int64_t now);

private:
    Database& db_;
};
