#pragma once

#include "server/common/Clock.h"
#include "server/common/RandomSource.h"
#include "server/common/ServerConfig.h"
#include "server/game/FacebookVerifier.h"
#include "server/game/LevelTable.h"
#include "server/game/ReceiptVerifier.h"
#include "server/game/ReplyWriter.h"
#include "server/storage/AccountStore.h"
#include "server/storage/AuditLog.h"
#include "server/storage/CollectionStore.h"
#include "server/storage/Database.h"
#include "server/storage/FriendStore.h"
#include "server/storage/InboxStore.h"
#include "server/storage/PurchaseLedger.h"
#include "server/storage/RoundStore.h"
#include "server/storage/StartupRewardLedger.h"

#include "server/game/RequestContext.h"
#include "server/storage/SessionStore.h"
#include <memory>

#include <mutex>
#include <optional>
#include <string>

/// Everything an endpoint needs: the configuration, the stores over one database, the clock, the
/// random source and the verifiers; plus the account rules several endpoints share.
class GameService {
public:
    /// The services a test may replace.
    struct Services {
        /// Null: the database's clock on PostgreSQL, the machine's on SQLite.
        std::shared_ptr<Clock> clock;
        std::shared_ptr<RandomSource> random;
        std::shared_ptr<FacebookVerifier> facebook;
        std::shared_ptr<ReceiptVerifier> receipts;
    };

    GameService(ServerConfig config, Services services);
    /// Opens the database and the accounts of sandbox Facebook users who already play; false (logged)
    /// when the database cannot be used.
    bool open();

    const ServerConfig& config() const { return config_; }
    /// Sets the base address of picture links when the configuration leaves it empty (the HTTPS
    /// front does, from the address it bound, before it serves).
    void setPublicUrl(std::string url) { config_.publicUrl = std::move(url); }
    Database& db() { return *db_; }
    AccountStore& accounts() { return accounts_; }
    RoundStore& rounds() { return rounds_; }
    PurchaseLedger& purchases() { return purchases_; }
    AuditLog& audit() { return audit_; }
    CollectionStore& collections() { return collections_; }
    InboxStore& inbox() { return inbox_; }
    FriendStore& friends() { return friends_; }
    StartupRewardLedger& startupRewards() { return startupRewards_; }
    SessionStore& sessions() { return sessions_; }
    const LevelTable& levels() const { return levels_; }
    const FacebookVerifier& facebook() const { return *services_.facebook; }
    const ReceiptVerifier& receipts() const { return *services_.receipts; }
    RandomSource& random() { return *services_.random; }
    /// The current time in seconds: read once per try of the request being handled, so one
    /// request sees one moment.
    std::int64_t now() const
    {
        if (!request_) {
            return services_.clock->now();
        }
        if (!request_->now) {
            request_->now = services_.clock->now();
        }
        return *request_->now;
    }
    /// Serialises requests on SQLite: one connection, one writer at a time.
    std::mutex& mutex() { return mutex_; }
    /// The request being handled (its source, its session); set by the thread running it around
    /// each handler, empty outside one.
    RequestContext& request() { return request_ ? *request_ : noRequest_; }
    /// Makes `context` the request being handled (null: none).
    void setRequest(RequestContext* context)
    {
        if (context) {
            context->now.reset(); // a new try reads the time again
        }
        request_ = context;
    }

    /// Whether a request must come with the session of the player it names.
    enum class Session { Required, NotNeeded };
    /// Which open rounds are settled on the way: those that expired unreported, or every one.
    enum class Settle { Expired, All };
    /// The account with this id after settling its open rounds (those that expired unreported,
    /// or all of them); refuses the request when there is none, or, unless the configuration keeps
    /// the open behaviour, when the request's session is not this player's.
    Account requireAccount(
        std::int64_t userId, Session session = Session::Required, Settle settle = Settle::Expired);
    /// The refusal of a request without a live session of the player it acts for.
    static constexpr const char* kNoSession = "no session for this player; log in again";
    /// The player of the request's session, unless it has none or it has expired.
    std::optional<std::int64_t> sessionUser();
    /// The account of the request's session; refuses the request when it has none, its session has
    /// expired or its account was deleted.
    Account sessionAccount();
    /// Opens a session for the player on the device; the reply hands it to the client.
    void openSession(std::int64_t userId, const std::string& deviceId);
    /// Settles (price only) and closes every open round of the account, or only those older than the
    /// expiry when onlyExpired; returns the account as it then stands.
    void settleOpenRounds(Account& account, bool onlyExpired);
    /// Writes the account's "user_packet".
    void writePlayer(ReplyWriter& reply, const Account& account);
    /// A new guest or Facebook account with the configured starting balances, stored with the
    /// device it was last used from, if already known.
    Account createAccount(const std::string& authType, const std::string& lastDevice = {});
    /// The level the account's experience gives.
    int levelOf(const Account& account) const { return levels_.levelFor(account.exp).level; }
    /// A fresh 9-digit Support ID not used by any account.
    std::string newUserCode();
    /// The settings of a hotel as the game numbers it (1 to 11); refuses other numbers.
    const HotelSettings& hotel(int hotelNumber) const;

private:
    void openSandboxPlayers();

    ServerConfig config_;
    Services services_;
    std::unique_ptr<Database> db_;
    AccountStore accounts_;
    RoundStore rounds_;
    PurchaseLedger purchases_;
    AuditLog audit_;
    CollectionStore collections_;
    InboxStore inbox_;
    FriendStore friends_;
    StartupRewardLedger startupRewards_;
    SessionStore sessions_;
    LevelTable levels_;
    std::mutex mutex_;
    // Per thread: requests on PostgreSQL run side by side, each on its own thread.
    static thread_local RequestContext* request_;
    RequestContext noRequest_;
};
