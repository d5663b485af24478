/*
 * Reads and writes player accounts and their device links. The account lookups share one column
 * list, which readAccount takes apart by position, and insert and save share bindFields, so a new
 * column means changing the list, the reader, the binder and both statements together. Each lookup
 * is kept as two texts, plain and row-locking, and the Read argument picks one. No transaction is
 * opened here, so work spanning several calls depends on the caller's.
 */
#include "server/storage/AccountStore.h"

namespace {

// The order is a contract with readAccount: id is column 0, the six items are 11 to 16, bonus_at
// is 17 and tutorial_paid is 18. The "a." prefix keeps the names unambiguous when devices is
// joined.
const char* const kColumns
    = "a.id, a.user_code, a.facebook_id, a.facebook_name, a.facebook_pic, a.auth_type, "
      "a.level, a.exp, a.coins, a.chips, a.keys, a.item_coins, a.item_chips, "
      "a.item_single, a.item_double, a.item_instant, a.item_chest, a.bonus_at, "
      "a.tutorial_paid";

// The statement reading whole accounts, made once per condition rather than for every call.
std::string selectWhere(const char* where)
{
    return std::string("SELECT ") + kColumns + " FROM accounts a " + where;
}

// The statement must be standing on a row, so callers check step() first.
Account readAccount(const Statement& s)
{
    Account a;
    a.id = s.integer(0);
    a.userCode = s.text(1);
    a.facebookId = s.text(2);
    a.facebookName = s.text(3);
    a.facebookPic = s.text(4);
    a.authType = s.text(5);
    a.level = int(s.integer(6));
    a.exp = s.integer(7);
    a.coins = s.integer(8);
    a.chips = s.integer(9);
    a.keys = s.integer(10);
    for (int i = 0; i < 6; ++i) {
        // items[0] comes from column 11 (item_coins) and items[5] from column 16 (item_chest), the
        // same order bindFields writes.
        a.items[std::size_t(i)] = s.integer(11 + i);
    }
    a.bonusAt = s.integer(17);
    a.tutorialPaid = s.integer(18) != 0;
    return a;
}

void bindFacebookId(Statement& s, int index, const std::string& facebookId)
{
    // An unlinked account stores NULL so that the UNIQUE constraint only covers real ids.
    facebookId.empty() ? s.bindNull(index) : s.bind(index, facebookId);
}

// Binds the columns from facebook_id to tutorial_paid as parameters 2 to 18, in table order.
void bindFields(Statement& s, const Account& a)
{
    // Parameter 1 is left to the caller, because insert puts the user code there and save puts the
    // id.
    bindFacebookId(s, 2, a.facebookId);
    s.bind(3, a.facebookName).bind(4, a.facebookPic).bind(5, a.authType);
    s.bind(6, std::int64_t(a.level)).bind(7, a.exp).bind(8, a.coins).bind(9, a.chips).bind(10, a.keys);
    for (int i = 0; i < 6; ++i) {
        s.bind(11 + i, a.items[std::size_t(i)]);
    }
    s.bind(17, a.bonusAt).bind(18, std::int64_t(a.tutorialPaid));
}

} // namespace

// The texts are built once here because their endings come from the database in use. lookup()
// reads db_, so db_ has to be initialised before the lookups.
AccountStore::AccountStore(Database& db)
    : db_(db)
    , insertSql_(
          std::string("INSERT INTO accounts (user_code, facebook_id, facebook_name, facebook_pic, auth_type, "
                      "level, exp, coins, chips, keys, item_coins, item_chips, item_single, item_double, "
                      "item_instant, item_chest, bonus_at, tutorial_paid, created_at, last_device) VALUES "
                      "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
                      "?19, ?20)")
          + db.insertIdClause())
    , byId_(lookup("WHERE a.id = ?1"))
    , byDevice_(lookup("JOIN devices d ON d.user_id = a.id WHERE d.device_id = ?1"))
    , byFacebook_(lookup("WHERE a.facebook_id = ?1"))
    , byCode_(lookup("WHERE a.user_code = ?1"))
{
}

AccountStore::Lookup AccountStore::lookup(const char* where) const
{
    // Index 0 is the plain read and index 1 the same query with the locking clause; one() and
    // byId() rely on this order.
    return { selectWhere(where), selectWhere(where) + db_.lockRowsClause() };
}

std::optional<Account> AccountStore::one(const Lookup& sql, Read read, const std::string& key)
{
    Statement s = db_.prepare(sql[read == Read::ForChange ? 1 : 0]);
    s.bind(1, key);
    if (!s.step()) {
        return std::nullopt;
    }
    return readAccount(s);
}

std::optional<Account> AccountStore::byId(std::int64_t id, Read read)
{
    // Repeats the steps of one() because the id is bound as an integer, while one() binds a string
    // key.
    Statement s = db_.prepare(byId_[read == Read::ForChange ? 1 : 0]);
    s.bind(1, id);
    if (!s.step()) {
        return std::nullopt;
    }
    return readAccount(s);
}

std::optional<Account> AccountStore::byDevice(const std::string& deviceId, Read read)
{
    return one(byDevice_, read, deviceId);
}

std::optional<Account> AccountStore::byFacebook(const std::string& facebookId, Read read)
{
    return one(byFacebook_, read, facebookId);
}

std::optional<Account> AccountStore::byCode(const std::string& userCode, Read read)
{
    return one(byCode_, read, userCode);
}

bool AccountStore::codeTaken(const std::string& userCode)
{
    // Answered from the code's unique index alone.
    Statement s = db_.prepare("SELECT 1 FROM accounts WHERE user_code = ?1");
    s.bind(1, userCode);
    // False reserves nothing: the code is only claimed by the insert itself, where the unique
    // index has the last word.
    return s.step();
}

void AccountStore::insert(Account& a, const std::string& lastDevice, std::int64_t now)
{
    Statement s = db_.prepare(insertSql_);
    s.bind(1, a.userCode);
    bindFields(s, a);
    s.bind(19, now).bind(20, lastDevice);
    // The database assigns the id, which is written back into the caller's account; whatever a.id
    // held before is ignored.
    a.id = s.runInsert();
}

// Overwrites every column it lists with the values in a, so saving an outdated copy would undo
// changes made since it was read; read with Read::ForChange before modifying. user_code,
// created_at and last_device are left as they are.
void AccountStore::save(const Account& a)
{
    Statement s = db_.prepare("UPDATE accounts SET facebook_id = ?2, facebook_name = ?3, facebook_pic = ?4, "
                              "auth_type = ?5, level = ?6, exp = ?7, coins = ?8, chips = ?9, keys = ?10, "
                              "item_coins = ?11, item_chips = ?12, item_single = ?13, item_double = ?14, "
                              "item_instant = ?15, item_chest = ?16, bonus_at = ?17, tutorial_paid = ?18 "
                              "WHERE id = ?1");
    s.bind(1, a.id);
    bindFields(s, a);
    s.run();
}

// A device points to one account at a time: binding it again moves it to the new account instead
// of failing.
void AccountStore::bindDevice(const std::string& deviceId, std::int64_t userId)
{
    db_.prepare("INSERT INTO devices (device_id, user_id) VALUES (?1, ?2) "
                "ON CONFLICT (device_id) DO UPDATE SET user_id = excluded.user_id")
        .bind(1, deviceId)
        .bind(2, userId)
        .run();
}

bool AccountStore::deviceBound(const std::string& deviceId, std::int64_t userId)
{
    Statement s = db_.prepare("SELECT 1 FROM devices WHERE device_id = ?1 AND user_id = ?2");
    s.bind(1, deviceId).bind(2, userId);
    return s.step();
}

// Advances the bonus only if it still has the value the caller saw. If two claims both read 1000
// and want 2000, the first updates the row and the second finds no bonus_at of 1000, so it gets
// false. RETURNING is what makes step() report whether a row changed.
bool AccountStore::advanceBonus(std::int64_t userId, std::int64_t claimedAt, std::int64_t nextAt)
{
    Statement s
        = db_.prepare("UPDATE accounts SET bonus_at = ?3 WHERE id = ?1 AND bonus_at = ?2 RETURNING id");
    s.bind(1, userId).bind(2, claimedAt).bind(3, nextAt);
    return s.step();
}

// Each account holds a single last device, so this replaces the previous one; the links in devices
// are not touched.
void AccountStore::setLastDevice(std::int64_t userId, const std::string& deviceId)
{
    db_.prepare("UPDATE accounts SET last_device = ?2 WHERE id = ?1").bind(1, userId).bind(2, deviceId).run();
}

bool AccountStore::lastDeviceIs(std::int64_t userId, const std::string& deviceId)
{
    Statement s
        = db_.prepare("SELECT 1 FROM accounts WHERE id = ?1 AND last_device = ?2 AND last_device <> ''");
    s.bind(1, userId).bind(2, deviceId);
    return s.step();
}

// Both statements belong in one transaction of the caller's, or a failure between them would leave
// the account in place with its purchases already detached.
void AccountStore::remove(std::int64_t userId)
{
    // The purchase ledger keeps its order ids (so a deleted player's receipt cannot be granted again)
    // but forgets whose they were.
    db_.prepare("UPDATE purchases SET user_id = NULL WHERE user_id = ?1").bind(1, userId).run();
    db_.prepare("DELETE FROM accounts WHERE id = ?1").bind(1, userId).run();
}
