#include "server/game/GameService.h"

#include "server/common/SystemClock.h"
#include "server/storage/DatabaseClock.h"

#include "server/common/ServerLog.h"
#include "server/storage/DatabaseError.h"

#include <openssl/crypto.h>

#include "server/game/Refusal.h"
#include "server/game/ReportSettlement.h"

thread_local RequestContext* GameService::request_ = nullptr;

GameService::GameService(ServerConfig config, Services services)
    : config_(std::move(config))
    , services_(std::move(services))
    , db_(Database::forLocation(config_.databasePath, config_.threads, config_.databaseStartWaitSeconds))
    , accounts_(*db_)
    , rounds_(*db_)
    , purchases_(*db_)
    , audit_(*db_)
    , collections_(*db_)
    , inbox_(*db_)
    , friends_(*db_)
    , startupRewards_(*db_)
    , sessions_(*db_)
    , levels_(config_.levelMaxExp)
{
    // Without a clock of its own (the program's), time comes from the database on PostgreSQL, so
    // that every process grants by one clock, and from the machine on SQLite, whose one process is
    // the only one granting.
    if (!services_.clock) {
        if (db_->concurrency() == Database::Concurrency::Pooled) {
            services_.clock = std::make_shared<DatabaseClock>(*db_);
        } else {
            services_.clock = std::make_shared<SystemClock>();
        }
    }
}

bool GameService::open()
{
    // OpenSSL sets itself up once, here on the opening thread rather than inside the first request
    // on the writer thread, whose per-thread state would then outlive the set-up.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (!db_->open(config_.syncFull ? Database::Sync::Full : Database::Sync::Normal)) {
        return false;
    }
    try {
        db_->runStartUp([this] {
            sessions_.ensureTable();
            friends_.ensureTable();
            openSandboxPlayers();
        });
    } catch (const DatabaseError& error) {
        serverLog(std::string("database set-up failed: ") + error.what());
        return false;
    }
    return true;
}

void GameService::openSandboxPlayers()
{
    for (const SandboxFacebookUser& user : config_.facebookSandbox) {
        if (user.playingLevel <= 0 || user.id.empty() || accounts_.byFacebook(user.id)) {
            continue;
        }
        Account account = createAccount("FB");
        account.facebookId = user.id;
        account.facebookName = user.name;
        account.facebookPic = user.picture;
        account.exp = levels_.startOf(user.playingLevel);
        account.level = levels_.levelFor(account.exp).level;
        accounts_.save(account);
    }
}

Account GameService::requireAccount(std::int64_t userId, Session session, Settle settle)
{
    // The protocol names the player by user id alone; the session shows the request comes from the
    // device that logged in as that player.
    if (session == Session::Required && config_.requireSessions) {
        const std::optional<std::int64_t> owner = sessionUser();
        if (!owner || *owner != userId) {
            throw Refusal(ReplyStatus::UnknownPlayer, kNoSession);
        }
    }
    std::optional<Account> account = accounts_.byId(userId);
    if (!account) {
        throw Refusal(ReplyStatus::UnknownPlayer, "unknown player");
    }
    settleOpenRounds(*account, settle == Settle::Expired);
    return *account;
}

std::optional<std::int64_t> GameService::sessionUser()
{
    return sessions_.userOf(request().session, now() - config_.sessionLifetimeSeconds);
}

Account GameService::sessionAccount()
{
    const std::optional<std::int64_t> owner = sessionUser();
    std::optional<Account> account
        = owner ? accounts_.byId(*owner, AccountStore::Read::ToShow) : std::nullopt;
    if (!account) {
        throw Refusal(ReplyStatus::UnknownPlayer, kNoSession);
    }
    return *account;
}

void GameService::openSession(std::int64_t userId, const std::string& deviceId)
{
    request().newSession = sessions_.open(userId, deviceId, now(), random());
}

void GameService::settleOpenRounds(Account& account, bool onlyExpired)
{
    bool changed = false;
    for (const Round& round : rounds_.openRounds(account.id)) {
        if (onlyExpired && now() - round.openedAt < config_.roundExpirySeconds) {
            continue;
        }
        ReportSettlement::Outcome outcome = ReportSettlement::priceOnly(round);
        ReportSettlement::apply(outcome, account, levels_);
        rounds_.close(round, Round::State::Expired, outcome, now());
        changed = true;
    }
    if (changed) {
        accounts_.save(account);
    }
}

void GameService::writePlayer(ReplyWriter& reply, const Account& account)
{
    reply.player(
        account, levels_.levelFor(account.exp), inbox_.count(account.facebookId), account.bonusAt - now());
}

Account GameService::createAccount(const std::string& authType, const std::string& lastDevice)
{
    Account a;
    a.userCode = newUserCode();
    a.authType = authType;
    const PackSettings& start = config_.newAccount;
    a.coins = start.coins;
    a.chips = start.chips;
    a.keys = start.keys;
    a.items = { start.itemCoins, start.itemChips, start.itemSingle, start.itemDouble, start.itemInstant,
        start.itemChest };
    a.exp = 0;
    a.level = levels_.levelFor(0).level;
    a.bonusAt = now(); // the first daily bonus can be claimed at once
    accounts_.insert(a, lastDevice, now());
    return a;
}

std::string GameService::newUserCode()
{
    // The restore dialog takes digits only, so the code is nine digits, the first not zero.
    while (true) {
        std::string code = std::to_string(100000000u + services_.random->next() % 900000000u);
        if (!accounts_.codeTaken(code)) {
            return code;
        }
    }
}

const HotelSettings& GameService::hotel(int hotelNumber) const
{
    if (hotelNumber < 1 || std::size_t(hotelNumber) > config_.hotels.size()) {
        throw Refusal(ReplyStatus::BadRequest, "unknown hotel");
    }
    return config_.hotels[std::size_t(hotelNumber - 1)];
}
