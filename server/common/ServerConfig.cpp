/*
 * Builds the server's settings in layers: defaults() supplies the built-in game tuning, parse()
 * overlays the members of one JSON object, load() does so from a file, and applyEnvironment() puts
 * variables on top. parse() hands one Reader to the read functions; it writes values straight into
 * the configuration, keeps the first error and notes each key asked for, so that unknown keys can
 * be refused once everything is read. Checks that span several settings come last. A false result
 * can leave the configuration partly changed, so the caller must not go on with it.
 */
#include "server/common/ServerConfig.h"

#include "PellamorSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

using Value = rapidjson::Value;

// Reads one optional member into target; a member of the wrong type is an error, not a default.
class Reader {
public:
    // The string belongs to the caller, must outlive the reader and must start empty: text already
    // in it counts as a failure and keeps later errors from being stored.
    explicit Reader(std::string& error)
        : error_(error)
    {
    }
    bool ok() const { return error_.empty(); }

    // An absent key leaves the target as it was, which is how a default or an earlier layer
    // survives; this holds for the other read methods too.
    void text(const Value& object, const char* key, std::string& target)
    {
        if (const Value* v = member(object, key)) {
            v->IsString() ? void(target = v->GetString()) : fail(key, "a string");
        }
    }
    // A whole number from lowest to highest (by default, any the setting's type holds): a number
    // outside is refused, never wrapped ({"threads": 4294967297} is no 1 thread).
    template <typename Int>
    void integer(const Value& object, const char* key, Int& target,
        std::int64_t lowest = std::numeric_limits<Int>::min(), std::int64_t highest = std::numeric_limits<Int>::max())
    {
        const Value* v = member(object, key);
        if (!v) {
            return;
        }
        // IsInt64 comes first because GetInt64 may only be called on a number that fits; it also
        // refuses 5.0, which RapidJSON stores as a double, and the string "5".
        if (!v->IsInt64() || v->GetInt64() < lowest || v->GetInt64() > highest) {
            // The range is named only when it is narrower than the type: 70000 for port gives
            // "port" must be an integer from 0 to 65535, while text for an int without limits
            // gives just "an integer".
            const bool any = lowest == std::int64_t(std::numeric_limits<Int>::min())
                && highest == std::int64_t(std::numeric_limits<Int>::max());
            const std::string range = any ? "an integer"
                                          : "an integer from " + std::to_string(lowest) + " to " + std::to_string(highest);
            fail(key, range.c_str());
            return;
        }
        target = Int(v->GetInt64());
    }
    void flag(const Value& object, const char* key, bool& target)
    {
        if (const Value* v = member(object, key)) {
            v->IsBool() ? void(target = v->GetBool()) : fail(key, "true or false");
        }
    }
    void ints(const Value& object, const char* key, std::vector<int>& target)
    {
        if (const Value* v = array(object, key)) {
            // A list in the file replaces the default list rather than extending it; a bad element
            // is left out, but the recorded error makes the whole parse fail.
            target.clear();
            for (const Value& e : v->GetArray()) {
                e.IsInt() ? target.push_back(e.GetInt()) : fail(key, "an array of integers");
            }
        }
    }
    void texts(const Value& object, const char* key, std::vector<std::string>& target)
    {
        if (const Value* v = array(object, key)) {
            target.clear();
            for (const Value& e : v->GetArray()) {
                e.IsString() ? target.push_back(e.GetString()) : fail(key, "an array of strings");
            }
        }
    }
    const Value* array(const Value& object, const char* key)
    {
        const Value* v = member(object, key);
        if (v && !v->IsArray()) {
            fail(key, "an array");
            return nullptr;
        }
        return v;
    }
    const Value* object(const Value& parent, const char* key)
    {
        const Value* v = member(parent, key);
        if (v && !v->IsObject()) {
            fail(key, "an object");
            return nullptr;
        }
        return v;
    }
    void fail(const char* key, const char* expected)
    {
        if (error_.empty()) {
            error_ = std::string("\"") + key + "\" must be " + expected;
        }
    }

    // A key no setting reads is a typo or a setting of another version: refused by name, rather
    // than leaving the default in place without a word ({"synchronus": "normal"}).
    void refuseUnknownKeys()
    {
        // Must run after all reads, as a key not yet asked for would look unknown. Only objects
        // that went through member() are in seen_, and an earlier type error keeps its place over
        // an unknown key.
        for (const auto& [object, keys] : seen_) {
            for (const auto& entry : object->GetObject()) {
                const std::string key = entry.name.GetString();
                if (!keys.count(key) && error_.empty()) {
                    error_ = "unknown setting \"" + key + "\"";
                }
            }
        }
    }

private:
    // The value searched must be a JSON object, since FindMember may not be called on other types;
    // callers check IsObject first. When a key is repeated, the first occurrence is used.
    const Value* member(const Value& object, const char* key)
    {
        // The key is noted before the search, so a setting that is absent here still counts as
        // known. The object's address identifies it, so the document must not be changed or moved
        // while the reader is in use.
        seen_[&object].insert(key);
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }
    std::string& error_;
    std::map<const Value*, std::set<std::string>> seen_; // the keys asked for in each object read
};

void readPack(Reader& r, const Value& v, PackSettings& pack)
{
    r.text(v, "product_id", pack.productId);
    r.integer(v, "price", pack.price);
    r.integer(v, "coins", pack.coins);
    r.integer(v, "chips", pack.chips);
    r.integer(v, "keys", pack.keys);
    r.integer(v, "item_coins", pack.itemCoins);
    r.integer(v, "item_chips", pack.itemChips);
    r.integer(v, "item_single", pack.itemSingle);
    r.integer(v, "item_double", pack.itemDouble);
    r.integer(v, "item_instant", pack.itemInstant);
    r.integer(v, "item_chest", pack.itemChest);
}

// Reads an array of objects, one element each with readOne; at most limit elements.
template <typename T, typename ReadOne>
void readList(Reader& r, const Value& root, const char* key, std::vector<T>& list, ReadOne readOne,
    std::size_t limit = 10000)
{
    const Value* array = r.array(root, key);
    if (!array) {
        return;
    }
    // The entries of the file replace the built-in ones, and each starts from the defaults of its
    // type, not from the entry that stood at its place.
    list.clear();
    for (const Value& v : array->GetArray()) {
        // The size is tested before the element is added, so with a limit of 3 the third promotion
        // is read and a fourth is refused.
        if (!v.IsObject() || list.size() == limit) {
            r.fail(key, "an array of objects (not too many)");
            return;
        }
        readOne(r, v, list.emplace_back());
    }
}

void readPromotion(Reader& r, const Value& v, PromotionSettings& p)
{
    r.text(v, "picture", p.picture);
    r.text(v, "picture_pop", p.picturePop);
    r.text(v, "url", p.url);
    r.integer(v, "open_probability", p.openProbability);
    r.integer(v, "promotion_game_id", p.promotionGameId);
    r.integer(v, "status", p.status);
}

void readStartupReward(Reader& r, const Value& v, StartupReward& s)
{
    r.text(v, "id", s.id);
    r.text(v, "description", s.description);
    r.integer(v, "coins", s.coins);
    r.integer(v, "chips", s.chips);
    r.integer(v, "keys", s.keys);
}

void readSandboxUser(Reader& r, const Value& v, SandboxFacebookUser& u)
{
    r.text(v, "token", u.token);
    r.text(v, "id", u.id);
    r.text(v, "name", u.name);
    r.text(v, "picture", u.picture);
    r.texts(v, "friends", u.friends);
    r.integer(v, "playing_level", u.playingLevel);
}

void readHotel(Reader& r, const Value& v, HotelSettings& h)
{
    r.integer(v, "unlock_level", h.unlockLevel);
    r.integer(v, "player_count", h.playerCount);
    r.integer(v, "percent", h.percent, 0, 100);
    r.integer(v, "item_cool", h.itemCool);
    r.integer(v, "xp_min", h.xpMin);
    r.integer(v, "xp_max", h.xpMax);
    r.integer(v, "chip_min", h.chipMin);
    r.integer(v, "chip_max", h.chipMax);
    r.integer(v, "coin_min", h.coinMin);
    r.integer(v, "coin_max", h.coinMax);
    r.integer(v, "key_min", h.keyMin);
    r.integer(v, "key_max", h.keyMax);
    r.ints(v, "item_p", h.itemP);
    r.ints(v, "item_a", h.itemA);
    r.integer(v, "cap_factor", h.capFactor);
}

void readEvent(Reader& r, const Value& v, EventSettings& e)
{
    r.integer(v, "id", e.id);
    r.text(v, "picture", e.picture);
    r.texts(v, "product_id", e.productIds);
    r.texts(v, "button_name", e.buttonNames);
    if (const Value* list = r.array(v, "button_position")) {
        e.buttonPositions.clear();
        for (const Value& p : list->GetArray()) {
            if (!p.IsObject() || !p.HasMember("x") || !p.HasMember("y") || !p["x"].IsNumber()
                || !p["y"].IsNumber()) {
                r.fail("button_position", "an array of {\"x\": number, \"y\": number}");
                return;
            }
            e.buttonPositions.emplace_back(p["x"].GetDouble(), p["y"].GetDouble());
        }
    }
}

void readTexts(Reader& r, const Value& root, ServerConfig& c)
{
    if (const Value* m = r.object(root, "maintenance")) {
        r.text(*m, "title", c.maintenanceTitle);
        r.text(*m, "notice", c.maintenanceNotice);
    }
    if (const Value* n = r.object(root, "notice")) {
        r.text(*n, "title", c.noticeTitle);
        r.text(*n, "notice", c.noticeText);
    }
    if (const Value* u = r.object(root, "update")) {
        r.text(*u, "notice", c.updateNotice);
        r.text(*u, "url", c.updateUrl);
        r.text(*u, "version", c.updateVersion);
        r.flag(*u, "force_upgrade", c.forceUpgrade);
    }
}

void readLists(Reader& r, const Value& root, ServerConfig& c)
{
    if (const Value* list = r.array(root, "levels")) {
        c.levelMaxExp.clear();
        for (const Value& v : list->GetArray()) {
            // Each bound must exceed the last one accepted, or 0 for the first: 100, 300, 300
            // fails at the third, because a level that ends where it starts would be empty. An
            // empty array leaves no levels at all, which parse() refuses.
            v.IsInt64() && v.GetInt64() > (c.levelMaxExp.empty() ? 0 : c.levelMaxExp.back())
                ? c.levelMaxExp.push_back(v.GetInt64())
                : r.fail("levels", "an array of rising positive integers (max_exp of each level)");
        }
    }
    // Hotels are overlaid by position instead of replaced, so the list keeps its length: an empty
    // object as first entry and {"xp_max": 5} as second change one value of the second hotel
    // alone. Entries past the list's length are not read, and a configuration not started from
    // defaults() has none to overlay.
    if (const Value* list = r.array(root, "hotels")) {
        for (rapidjson::SizeType i = 0; i < list->Size() && i < c.hotels.size(); ++i) {
            (*list)[i].IsObject() ? readHotel(r, (*list)[i], c.hotels[i]) : r.fail("hotels", "objects");
        }
    }
    if (const Value* e = r.object(root, "event")) {
        readEvent(r, *e, c.event);
    }
    readList(r, root, "promotions", c.promotions, readPromotion, 3);
    readList(r, root, "coin_packs", c.coinPacks, readPack);
    readList(r, root, "store_packs", c.storePacks, readPack);
    readList(r, root, "startup_rewards", c.startupRewards, readStartupReward);
    readList(r, root, "facebook_sandbox", c.facebookSandbox, readSandboxUser);
    if (const Value* n = r.object(root, "new_account")) {
        readPack(r, *n, c.newAccount);
    }
}

// With six kinds, 9 items go once to each kind and then once more to the first three: two each of
// coins, chips and single, one each of double, instant and chest.
PackSettings powerPack(const std::string& id, int price, int count)
{
    // Power packs hand out their items in the order the game lists them, round robin.
    PackSettings p { id, price };
    int* slots[] = { &p.itemCoins, &p.itemChips, &p.itemSingle, &p.itemDouble, &p.itemInstant, &p.itemChest };
    for (int i = 0; i < count; ++i) {
        ++*slots[i % 6];
    }
    return p;
}

} // namespace

ServerConfig ServerConfig::defaults()
{
    ServerConfig c;
    c.cipherKey = pellamor::settings::kCipherKey;
    c.cipherIv = pellamor::settings::kCipherIv;
    c.publicUrl = pellamor::settings::kServerUrl;
    for (std::int64_t level = 1; level <= 150; ++level) {
        // The bounds are cumulative: level n ends at 50n(n+1), so it spans 100n points, as level 3
        // does from 300 to 600; level 150 ends at 1132500.
        c.levelMaxExp.push_back(50 * level * (level + 1)); // 100, 300, 600, ...
    }
    // The four tables run in parallel, one column per hotel, and must each keep 11 entries for the
    // loop below. The last hotel, for example, opens at level 85 and gets 40 to 80 xp, 11 chips
    // and 550 to 650 coins.
    const int unlock[] = { 1, 3, 9, 15, 20, 25, 33, 44, 55, 70, 85 };
    const int xp[] = { 1, 2, 3, 5, 6, 8, 9, 12, 25, 35, 40 };
    const int coinMin[] = { 50, 60, 140, 170, 200, 225, 240, 260, 300, 500, 550 };
    const int coinMax[] = { 50, 70, 150, 190, 230, 240, 280, 300, 350, 600, 650 };
    for (int i = 0; i < 11; ++i) {
        HotelSettings h;
        h.unlockLevel = unlock[i];
        h.xpMin = xp[i];
        h.xpMax = 2 * xp[i];
        h.chipMin = i + 1;
        h.chipMax = i + 1;
        h.coinMin = coinMin[i];
        h.coinMax = coinMax[i];
        h.keyMin = 1;
        h.keyMax = 2;
        c.hotels.push_back(h);
    }
    c.coinPacks = { powerPack("com.corvane.pellamor.iap.power3", 700, 3),
        powerPack("com.corvane.pellamor.iap.power9", 1800, 9),
        powerPack("com.corvane.pellamor.iap.power20", 3500, 20),
        powerPack("com.corvane.pellamor.iap.power40", 6500, 40) };
    // Key packs join the power packs in one list because both are bought with coins and looked up
    // by coinPack().
    for (auto [keys, price] : { std::pair { 5, 1000 }, { 25, 4000 }, { 50, 7000 } }) {
        PackSettings p { "com.corvane.pellamor.iap.keys" + std::to_string(keys), price };
        p.keys = keys;
        c.coinPacks.push_back(p);
    }
    // The id ends in the amount granted, so changing an amount here also changes the product id
    // that storePack() has to find.
    for (int coins : { 1000, 5000, 10000, 20000, 50000, 100000 }) {
        PackSettings p { "com.corvane.pellamor.iap.coins" + std::to_string(coins) };
        p.coins = coins;
        c.storePacks.push_back(p);
    }
    for (int chips : { 10, 50, 100, 200, 500, 1000 }) {
        PackSettings p { "com.corvane.pellamor.iap.chips" + std::to_string(chips) };
        p.chips = chips;
        c.storePacks.push_back(p);
    }
    c.startupRewards
        = { { "welcome", "Welcome to Pellamor!\nHere are 500 coins and 10 Bingo Chips.", 500, 10, 0 } };
    c.newAccount.coins = 1000;
    c.newAccount.chips = 20;
    c.newAccount.keys = 3;
    return c;
}

bool ServerConfig::load(const std::string& path, ServerConfig& config, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), config, error);
}

// Invalid JSON fails before any setting is written; after that, members are stored as they are
// read and a later failure does not undo them. Settings the text does not name keep their value,
// so several texts can be applied in turn.
bool ServerConfig::parse(const std::string& json, ServerConfig& c, std::string& error)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = doc.HasParseError()
            ? std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError())
            : "the configuration must be a JSON object";
        return false;
    }
    Reader r(error);
    r.text(doc, "listen_host", c.listenHost);
    r.integer(doc, "port", c.port, 0, 65535);
    r.text(doc, "cert_file", c.certFile);
    r.text(doc, "key_file", c.keyFile);
    r.text(doc, "database", c.databasePath);
    // The file spells this setting as a word while the configuration holds a flag; starting from
    // the current flag keeps it when the key is absent.
    std::string sync = c.syncFull ? "full" : "normal";
    r.text(doc, "synchronous", sync);
    r.text(doc, "cipher_key", c.cipherKey);
    r.text(doc, "cipher_iv", c.cipherIv);
    r.text(doc, "public_url", c.publicUrl);
    r.text(doc, "pictures_dir", c.picturesDir);
    r.integer(doc, "max_parameter_bytes", c.maxParameterBytes, 1);
    r.integer(doc, "threads", c.threads, 1, 1024);
    r.integer(doc, "request_deadline_seconds", c.requestDeadlineSeconds, 1);
    r.integer(doc, "idle_seconds", c.idleSeconds, 1);
    r.integer(doc, "connections_per_address", c.connectionsPerAddress, 1);
    r.integer(doc, "max_connections", c.maxConnections, 1);
    r.text(doc, "package_name", c.packageName);
    r.text(doc, "receipt_check", c.receiptCheck);
    r.flag(doc, "require_sessions", c.requireSessions);
    r.flag(doc, "round_time_limit", c.roundTimeLimit);
    r.integer(doc, "drain_seconds", c.drainSeconds, 0, 3600);
    r.integer(doc, "proxy_port", c.proxyPort, -1, 65535);
    r.integer(doc, "metrics_port", c.metricsPort, -1, 65535);
    r.text(doc, "metrics_host", c.metricsHost);
    r.texts(doc, "proxy_trusted", c.proxyTrusted);
    r.integer(doc, "max_queued_requests", c.maxQueuedRequests, 1);
    r.text(doc, "store_public_key", c.storePublicKey);
    r.text(doc, "store_public_key_file", c.storePublicKeyFile);
    r.integer(doc, "bonus_interval_seconds", c.bonusIntervalSeconds, 1);
    r.integer(doc, "round_expiry_seconds", c.roundExpirySeconds, 1);
    r.integer(doc, "tutorial_coins", c.tutorialCoins);
    r.integer(doc, "gifts_per_day", c.giftsPerDay);
    r.integer(doc, "restore_failures_per_device", c.restoreFailuresPerDevice);
    r.integer(doc, "restore_failures_per_address", c.restoreFailuresPerAddress);
    r.integer(doc, "session_lifetime_seconds", c.sessionLifetimeSeconds, 60);
    r.integer(doc, "database_start_wait_seconds", c.databaseStartWaitSeconds, 0);
    r.integer(doc, "requests_per_day", c.requestsPerDay);
    readTexts(r, doc, c);
    readLists(r, doc, c);
    r.refuseUnknownKeys();
    // Nothing below runs after a read error, so the messages that follow cannot overwrite the
    // first one.
    if (!r.ok()) {
        return false;
    }
    if (sync != "full" && sync != "normal") {
        error = "\"synchronous\" must be \"full\" or \"normal\"";
        return false;
    }
    c.syncFull = sync == "full";
    if (c.receiptCheck != "signature" && c.receiptCheck != "accept_any") {
        error = "\"receipt_check\" must be \"signature\" or \"accept_any\"";
        return false;
    }
    // size() counts bytes, so 15 ASCII letters and one two-byte UTF-8 character make 17 and are
    // refused.
    if (c.cipherKey.size() != 16 || c.cipherIv.size() != 16) {
        error = "\"cipher_key\" and \"cipher_iv\" must be 16 characters each";
        return false;
    }
    if (c.levelMaxExp.empty()) {
        error = "\"levels\" must not be empty";
        return false;
    }
    // The store would charge the player for an event's button and the server then refuse to grant it.
    for (const std::string& productId : c.event.productIds) {
        // This needs the final pack list: an event in the file is checked against the file's store
        // packs if it lists them, otherwise against those already set.
        if (!c.storePack(productId)) {
            error = "\"event\" sells \"" + productId + "\", which is not one of the \"store_packs\"";
            return false;
        }
    }
    return true;
}

// Call it after load() so that the environment wins over the file. The lookup is passed in, so
// anything that maps a name to a string or null will do; text values are not checked here, and a
// bad port fails after they have been applied.
bool ServerConfig::applyEnvironment(
    ServerConfig& c, std::string& error, const std::function<const char*(const char*)>& lookUp)
{
    const auto text = [&](const char* name, std::string& target) {
        if (const char* value = lookUp(name); value && *value) {
            target = value;
        }
    };
    text("PELLAMOR_DATABASE", c.databasePath);
    text("PELLAMOR_LISTEN_HOST", c.listenHost);
    text("PELLAMOR_CERT_FILE", c.certFile);
    text("PELLAMOR_KEY_FILE", c.keyFile);
    text("PELLAMOR_PICTURES_DIR", c.picturesDir);
    text("PELLAMOR_PUBLIC_URL", c.publicUrl);
    if (const char* port = lookUp("PELLAMOR_PORT"); port && *port) {
        char* end = nullptr;
        const long value = std::strtol(port, &end, 10);
        // The whole value must be consumed: 8443x stops at the x and is refused. A number too
        // large for long comes back as LONG_MAX or LONG_MIN, which the range test also catches.
        if (*end != '\0' || value < 0 || value > 65535) {
            error = "PELLAMOR_PORT must be an integer from 0 to 65535";
            return false;
        }
        c.port = int(value);
    }
    return true;
}

// The pointer refers into coinPacks and may go stale when that list changes; with duplicate ids
// the first pack wins. storePack() works the same way on its own list.
const PackSettings* ServerConfig::coinPack(const std::string& productId) const
{
    for (const PackSettings& p : coinPacks) {
        if (p.productId == productId) {
            return &p;
        }
    }
    return nullptr;
}

const PackSettings* ServerConfig::storePack(const std::string& productId) const
{
    for (const PackSettings& p : storePacks) {
        if (p.productId == productId) {
            return &p;
        }
    }
    return nullptr;
}

std::string ServerConfig::pictureUrl(const std::string& picture) const
{
    // An empty name stays empty, so a missing picture does not turn into the address of the
    // folder; a full address passes unchanged. Otherwise lobby.png becomes publicUrl plus
    // /images/lobby.png, so publicUrl should have no trailing slash.
    if (picture.empty() || picture.find("://") != std::string::npos) {
        return picture;
    }
    return publicUrl + "/images/" + picture;
}
