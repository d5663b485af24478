#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <string>
#include <vector>

/// How one hotel's rounds are tuned; sent to the game as the round configuration and used to cap
/// what a round report may claim.
struct HotelSettings {
    int unlockLevel = 1; // the player level from which the hotel can be played
    int playerCount = 30;
    int percent = 10;
    int itemCool = 10;
    int xpMin = 0, xpMax = 0;
    int chipMin = 0, chipMax = 0;
    int coinMin = 0, coinMax = 0;
    int keyMin = 0, keyMax = 0;
    std::vector<int> itemP { 20, 20, 20, 20, 10, 10 };
    std::vector<int> itemA { 20, 20, 20, 20, 10, 10 };
    /// Accepted in configuration files and without effect: what a round may pay is derived from the
    /// round itself (RoundCeiling).
    int capFactor = 40;
};

/// One pack bought with coins ("/user_new/setBuyItems", "/user_new/setBuyKeys") or with the store.
struct PackSettings {
    std::string productId;
    int price = 0; // coins; store packs cost real money and keep 0
    int coins = 0, chips = 0, keys = 0;
    int itemCoins = 0, itemChips = 0, itemSingle = 0, itemDouble = 0, itemInstant = 0, itemChest = 0;
};

/// A start-up reward, granted once per account.
struct StartupReward {
    std::string id;
    std::string description;
    int coins = 0, chips = 0, keys = 0;
};

/// A lobby event or promotion as sent to the game; pictures are file names served by the server
/// itself (under "/Pellamor/images/") unless they are full addresses.
struct EventSettings {
    int id = 0;
    std::string picture;
    std::vector<std::string> productIds;
    std::vector<std::pair<double, double>> buttonPositions;
    std::vector<std::string> buttonNames;
};

/// One promotion of the lobby.
struct PromotionSettings {
    std::string picture, picturePop, url;
    int openProbability = 0, promotionGameId = 0, status = 0;
};

/// A Facebook account known to the sandbox verifier.
struct SandboxFacebookUser {
    std::string token, id, name, picture;
    std::vector<std::string> friends;
    /// Above 0: the user already plays at this level, so the server opens their account when it starts
    /// (friends to play with on a fresh local server).
    int playingLevel = 0;
};

/// Everything the operator can set, with development defaults; read from one JSON file.
struct ServerConfig {
    std::string listenHost = "127.0.0.1";
    int port = 8443;
    std::string certFile, keyFile;
    std::string databasePath = "pellamor.db";
    bool syncFull = true;
    std::string cipherKey, cipherIv;
    std::string publicUrl;
    std::string picturesDir;
    std::size_t maxParameterBytes = 100 * 1024;
    int threads = 8;
    /// A whole request (head and body) must arrive within this, counted from the connection's start
    /// or its last reply; slower clients are cut off.
    int requestDeadlineSeconds = 10;
    /// A connection with nothing moving (an idle keep-alive one too) is closed after this.
    int idleSeconds = 5;
    /// Connections one source address may hold at once; more are refused at once.
    int connectionsPerAddress = 32;
    /// Connections the whole server holds at once (also bounded by the descriptor limit).
    int maxConnections = 4000;

    /// maxExp of each level, level 1 first; a level starts where the previous one ends.
    std::vector<std::int64_t> levelMaxExp;
    /// Hotel settings indexed by the hotel number the game sends minus 1 (11 entries).
    std::vector<HotelSettings> hotels;

    std::string maintenanceTitle, maintenanceNotice;
    std::string noticeTitle, noticeText;
    std::string updateNotice, updateUrl, updateVersion;
    bool forceUpgrade = false;

    EventSettings event;
    std::vector<PromotionSettings> promotions;
    std::vector<PackSettings> coinPacks;
    std::vector<PackSettings> storePacks;
    std::vector<StartupReward> startupRewards;
    std::vector<SandboxFacebookUser> facebookSandbox;
    std::string packageName = "com.corvane.Pellamor";
    /// Whether economy requests must come with the session of the player they name (the login sets
    /// it as a cookie); false keeps the open behaviour for clients that do not keep cookies.
    bool requireSessions = true;
    /// Whether a round report may claim only the calls that the time since the purchase allows.
    /// False only for servers whose players run on a virtual clock, faster than real time (the
    /// self-playing game in tests and demonstrations); the round's seed still bounds the report.
    bool roundTimeLimit = true;
    /// Seconds a stopping process keeps serving while "/health/ready" already answers "stopping", so
    /// a balancer moves its players away first (0: stop at once).
    int drainSeconds = 0;
    /// A second port for a TCP balancer that sends the PROXY protocol (v1 or v2) first on each
    /// connection: -1 none, 0 a free one (logged). Only `proxyTrusted` addresses may connect to it.
    int proxyPort = -1;
    /// Where the metrics are served (Prometheus text format, GET /metrics): -1 nowhere, 0 a free
    /// port (logged); on `metricsHost`, loopback unless configured otherwise.
    int metricsPort = -1;
    std::string metricsHost = "127.0.0.1";
    std::vector<std::string> proxyTrusted { "127.0.0.1", "::1" };
    /// Requests waiting for the database beyond which a new one is answered "busy" at once.
    int maxQueuedRequests = 4096;
    /// How store receipts are checked: "signature" (the store's signature against the app's public
    /// key) or "accept_any" (the content alone; only for tests, never for players).
    std::string receiptCheck = "signature";
    /// The app's public key for store signatures: PEM, or Base64 of DER; or a PEM file.
    std::string storePublicKey, storePublicKeyFile;

    std::int64_t bonusIntervalSeconds = 24 * 3600;
    std::int64_t roundExpirySeconds = 24 * 3600;
    int tutorialCoins = 100;
    int giftsPerDay = 30;
    /// Failed account restores allowed in a day from one device id and from one source address; past
    /// either limit restores from there are refused. Nothing counts failures across all players: a
    /// crowd of strangers failing on purpose must never refuse an owner's correct answer elsewhere.
    int restoreFailuresPerDevice = 10;
    int restoreFailuresPerAddress = 10;
    /// How long a PostgreSQL database that does not answer at start is waited for, with a growing
    /// delay between tries, before the server gives up.
    int databaseStartWaitSeconds = 30;
    /// How long a login's session lasts; after it the game's requests are refused as without a
    /// session, and the game logs in again.
    std::int64_t sessionLifetimeSeconds = 30 * 24 * 3600;
    int requestsPerDay = 30;
    PackSettings newAccount;

    /// The built-in defaults (cipher key and IV from the game's build settings).
    static ServerConfig defaults();
    /// Defaults overlaid with the JSON file at path; false with a reason in error when unreadable.
    static bool load(const std::string& path, ServerConfig& config, std::string& error);
    /// Overlays the members of a JSON text on config; false with a reason in error.
    static bool parse(const std::string& json, ServerConfig& config, std::string& error);
    /// Overlays the settings that differ between deployments from the environment, over the file:
    /// PELLAMOR_DATABASE, PELLAMOR_LISTEN_HOST, PELLAMOR_PORT, PELLAMOR_CERT_FILE, PELLAMOR_KEY_FILE,
    /// PELLAMOR_PICTURES_DIR, PELLAMOR_PUBLIC_URL (an empty or unset variable changes nothing); false
    /// with a reason naming the variable when one cannot be used.
    static bool applyEnvironment(
        ServerConfig& config, std::string& error, const std::function<const char*(const char*)>& lookUp);
    /// The coin pack with this product id, or null.
    const PackSettings* coinPack(const std::string& productId) const;
    /// The store pack with this product id, or null.
    const PackSettings* storePack(const std::string& productId) const;
    /// A picture address as the game must fetch it.
    std::string pictureUrl(const std::string& picture) const;
};
