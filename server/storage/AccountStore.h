#pragma once

#include "server/storage/Account.h"
#include "server/storage/Database.h"

#include <array>
#include <optional>
#include <string>

/// Accounts and the devices bound to them.
class AccountStore {
public:
    explicit AccountStore(Database& db);
    /// How a lookup reads the row: for a change (locked until COMMIT, so a concurrent request of the
    /// same player on PostgreSQL waits and then reads what this one wrote), or only to show it (a
    /// friend's name and level).
    enum class Read { ForChange, ToShow };
    /// The account with this id.
    std::optional<Account> byId(std::int64_t id, Read read = Read::ForChange);
    /// The account bound to a device (the guest login).
    std::optional<Account> byDevice(const std::string& deviceId, Read read = Read::ForChange);
    /// The account linked to a Facebook id.
    std::optional<Account> byFacebook(const std::string& facebookId, Read read = Read::ForChange);
    /// The account with this Support ID.
    std::optional<Account> byCode(const std::string& userCode, Read read = Read::ForChange);
    /// True when an account has this Support ID.
    bool codeTaken(const std::string& userCode);
    /// Inserts account (its id is filled in), last used from lastDevice (empty: none yet).
    void insert(Account& account, const std::string& lastDevice, std::int64_t now);
    void insert(Account& account, std::int64_t now) { insert(account, {}, now); }
    /// Writes every field of account back.
    void save(const Account& account);
    /// Moves the account's next daily bonus from claimedAt to nextAt; false when another request
    /// claimed this period first (bonus_at no longer claimedAt), so a period pays once.
    bool advanceBonus(std::int64_t userId, std::int64_t claimedAt, std::int64_t nextAt);
    /// Binds deviceId to the account, replacing an earlier binding of that device.
    void bindDevice(const std::string& deviceId, std::int64_t userId);
    /// True when deviceId is bound to the account.
    bool deviceBound(const std::string& deviceId, std::int64_t userId);
    /// Remembers the device the account last logged in from.
    void setLastDevice(std::int64_t userId, const std::string& deviceId);
    /// True when the account last logged in from deviceId.
    bool lastDeviceIs(std::int64_t userId, const std::string& deviceId);
    /// Removes the account and everything that belongs to it.
    void remove(std::int64_t userId);

private:
    /// One statement per condition: [0] to show, [1] for a change.
    using Lookup = std::array<std::string, 2>;
    Lookup lookup(const char* where) const;
    std::optional<Account> one(const Lookup& sql, Read read, const std::string& key);
    Database& db_;
    const std::string insertSql_; // in the database's form for learning the new id
    const Lookup byId_, byDevice_, byFacebook_, byCode_;
};
