/*
 * Looks up and records grants in startup_rewards; grant() lets the insert itself decide whether
 * one is new, so it needs no granted() call first.
 */
#include "server/storage/StartupRewardLedger.h"

StartupRewardLedger::StartupRewardLedger(Database& db)
    : db_(db)
{
}

bool StartupRewardLedger::granted(std::int64_t userId, const std::string& rewardId)
{
    Statement s = db_.prepare("SELECT 1 FROM startup_rewards WHERE user_id = ?1 AND reward_id = ?2");
    s.bind(1, userId).bind(2, rewardId);
    return s.step();
}

bool StartupRewardLedger::grant(std::int64_t userId, const std::string& rewardId, std::int64_t now)
{
    Statement s
        = db_.prepare("INSERT INTO startup_rewards (user_id, reward_id, granted_at) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT DO NOTHING RETURNING 1");
    s.bind(1, userId).bind(2, rewardId).bind(3, now);
    // A fresh insert returns one row, so true; a conflict returns none, so false.
    return s.step();
}
