#include "server/game/AccountEndpoints.h"

#include "server/game/EndpointSupport.h"
#include "server/game/Identifiers.h"
#include "server/storage/Statement.h"

#include <algorithm>

namespace {

std::string playerReply(GameService& s, const Account& account)
{
    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    return reply.finish();
}

Account facebookAccount(GameService& s, const FacebookIdentity& who, const std::string& deviceId)
{
    if (std::optional<Account> linked = s.accounts().byFacebook(who.id)) {
        return *linked;
    }
    // The first Facebook login from a device links the guest account the player has been using.
    std::optional<Account> guest = s.accounts().byDevice(deviceId);
    if (guest && guest->facebookId.empty()) {
        return *guest;
    }
    return s.createAccount("FB");
}

const StartupReward* pendingReward(GameService& s, std::int64_t userId)
{
    for (const StartupReward& reward : s.config().startupRewards) {
        if (!s.startupRewards().granted(userId, reward.id)) {
            return &reward;
        }
    }
    return nullptr;
}

} // namespace

std::string AccountEndpoints::login(GameService& s, const std::vector<std::string>& f)
{
    const std::string& deviceId = requireId(f[0], "device id");
    const std::string& token = optionalId(f[6], "Facebook token", 4096);
    Account account;
    bool fresh = false; // a new guest account, stored just as it is
    if (!token.empty()) {
        std::optional<FacebookIdentity> who = s.facebook().verify(token);
        if (!who) {
            throw Refusal(ReplyStatus::Refused, "Facebook login not accepted");
        }
        account = facebookAccount(s, *who, deviceId);
        s.friends().replace(who->id, who->friends);
        account.facebookId = who->id;
        account.facebookName = who->name;
        account.facebookPic = who->picture;
        account.authType = "FB";
    } else if (!f[8].empty()) {
        throw Refusal(ReplyStatus::Refused, "Apple sign-in is not available");
    } else if (std::optional<Account> guest = s.accounts().byDevice(deviceId);
               guest && guest->facebookId.empty()) {
        account = *guest;
    } else {
        // A new device, or one whose guest account became a Facebook account: whoever holds the
        // device next plays as a guest of their own, and the Facebook account opens only with its
        // token. The device is bound to the new guest from now on.
        account = s.createAccount("G", deviceId);
        s.accounts().bindDevice(deviceId, account.id);
        fresh = true;
    }
    if (!fresh) {
        s.settleOpenRounds(account, true);
        s.accounts().save(account);
        s.accounts().setLastDevice(account.id, deviceId);
    }
    s.openSession(account.id, deviceId);

    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    reply.config(s.hotel(1), 0).event(s.config()).promotions(s.config());
    // An account made by this very request has no pieces yet.
    reply.collections(fresh ? CollectionStore::none() : s.collections().all(account.id));
    return reply.finish();
}

std::string AccountEndpoints::rewardInfo(GameService& s, const std::vector<std::string>& f)
{
    Account account = s.requireAccount(requireInt(f[0], "user id"));
    const StartupReward* reward = pendingReward(s, account.id);
    ReplyWriter reply;
    reply.result(0, "").reward(reward != nullptr, reward ? reward->description : "");
    s.writePlayer(reply, account);
    return reply.finish();
}

std::string AccountEndpoints::claimReward(GameService& s, const std::vector<std::string>& f)
{
    Account account = s.requireAccount(requireInt(f[0], "user id"));
    requireIntIn(f[1], "reward count", 1, 1);
    const StartupReward* reward = pendingReward(s, account.id);
    if (!reward || !s.startupRewards().grant(account.id, reward->id, s.now())) {
        throw Refusal(ReplyStatus::Refused, "no reward waiting");
    }
    account.coins += reward->coins;
    account.chips += reward->chips;
    account.keys += reward->keys;
    s.accounts().save(account);
    return playerReply(s, account);
}

std::string AccountEndpoints::claimBonus(GameService& s, const std::vector<std::string>& f)
{
    Account account = s.requireAccount(requireInt(f[0], "user id"));
    if (s.now() < account.bonusAt) {
        throw Refusal(ReplyStatus::Refused, "bonus not ready");
    }
    // The same amounts the Daily Bonus popup shows: a level part and 2 per complete collection.
    int levelBonus = (account.level - 10) / 10 + 20;
    int collectionBonus = 2 * std::min(s.collections().completeCount(account.id), 11);
    const std::int64_t nextAt = s.now() + s.config().bonusIntervalSeconds;
    if (!s.accounts().advanceBonus(account.id, account.bonusAt, nextAt)) {
        throw Refusal(ReplyStatus::Refused, "bonus not ready");
    }
    account.chips += levelBonus + collectionBonus;
    account.bonusAt = nextAt;
    s.accounts().save(account);
    return playerReply(s, account);
}

std::string AccountEndpoints::restore(GameService& s, const std::vector<std::string>& f)
{
    const std::string& code = f[0];
    const std::string& deviceId = requireId(f[3], "device id");
    optionalId(f[2], "Support ID");
    if (code.size() != 9
        || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })
        || !f[5].empty()) {
        throw Refusal(ReplyStatus::BadRequest, "bad Support ID");
    }
    int level = requireIntIn(f[1], "level", 1, 100000);
    // A Support ID and a level are all a restore asks for, and a level is easy to guess: failed tries
    // are counted per device id and per source address over a day. They are counted neither per
    // Support ID nor in all, so no pattern of strangers' failures, from however many addresses, can
    // refuse an owner's correct answer from a fresh device and address; the Support ID's nine random
    // digits are what a guesser with many addresses still has to find. The records are forgotten
    // after the day, so they never pile up.
    const ServerConfig& config = s.config();
    const std::int64_t since = s.now() - 24 * 3600;
    const std::string source = s.request().sourceAddress.empty() ? "local" : s.request().sourceAddress;
    s.audit().forgetBefore("restore_failed", since);
    s.audit().forgetBefore("restore_failed_source", since);
    if (s.audit().countSince("restore_failed", deviceId, since) >= config.restoreFailuresPerDevice
        || s.audit().countSince("restore_failed_source", source, since) >= config.restoreFailuresPerAddress) {
        throw Refusal(ReplyStatus::Refused, "too many restore attempts; try again tomorrow");
    }
    std::optional<Account> target = s.accounts().byCode(code);
    if (!target || target->level != level || !target->facebookId.empty()) {
        s.audit().write(0, 0, "restore_failed", deviceId, s.now());
        s.audit().write(0, 0, "restore_failed_source", source, s.now());
        return ReplyWriter::outcome(int(ReplyStatus::Refused), "Invalid ID or Level");
    }
    s.accounts().bindDevice(deviceId, target->id);
    s.openSession(target->id, deviceId);
    s.audit().write(target->id, 0, "restored", "from account " + f[2], s.now());
    return playerReply(s, *target);
}

std::string AccountEndpoints::remove(GameService& s, const std::vector<std::string>& f)
{
    std::optional<Account> account = s.accounts().byCode(requireId(f[0], "Support ID"));
    const std::string& deviceId = requireId(f[1], "device id");
    if (!account
        || !(s.accounts().deviceBound(deviceId, account->id)
            || s.accounts().lastDeviceIs(account->id, deviceId))) {
        throw Refusal(ReplyStatus::UnknownPlayer, "no such account on this device");
    }
    if (!account->facebookId.empty()) {
        s.inbox().removeAll(account->facebookId, s.now() / 86400);
        s.friends().forget(account->facebookId);
    }
    s.accounts().remove(account->id);
    return ReplyWriter::outcome(0, "");
}

std::string AccountEndpoints::setToken(GameService& s, const std::vector<std::string>& f)
{
    s.db()
        .prepare("INSERT INTO tokens (device_id, android_id, token, package, lang, updated_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (device_id) DO UPDATE SET "
                 "android_id = excluded.android_id, token = excluded.token, package = excluded.package, "
                 "lang = excluded.lang, updated_at = excluded.updated_at")
        .bind(1, requireId(f[0], "device id"))
        .bind(2, optionalId(f[1], "Android id"))
        .bind(3, optionalId(f[2], "token", 4096))
        .bind(4, requireId(f[3], "package"))
        .bind(5, optionalId(f[4], "language", 16))
        .bind(6, s.now())
        .run();
    return ReplyWriter::outcome(0, "");
}
