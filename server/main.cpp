// pellamor-server: the reference game server. Reads one JSON configuration file and serves the
// game's endpoints over HTTPS until it is stopped.
#include "server/common/OpenSslRandom.h"
#include "server/common/ServerMetrics.h"
#include "server/common/ServerLog.h"
#include "server/game/GameService.h"
#include "server/game/SandboxFacebookVerifier.h"
#include "server/game/SandboxReceiptVerifier.h"
#include "server/game/StoreReceiptVerifier.h"
#include "server/http/HttpsServer.h"
#include "server/requests/EncryptUtilPayloadCipher.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/stat.h>

namespace {

// Printed to stdout when asked for and to stderr after a wrong call. The program reads nothing
// back from it, so a new setting or a changed default has to be written here as well. The raw
// string ends at the first closing parenthesis directly followed by a double quote, so the text
// must not contain that pair.
const char* const kHelp = R"(Usage: pellamor-server --config FILE
       pellamor-server --check-config FILE    validates the file (and the environment) and exits
       pellamor-server --migrate-database LOCATION   creates or upgrades the schema only, and exits
       pellamor-server --help

Serves the Pellamor game protocol over HTTPS under /Pellamor. The configuration is one JSON object;
every member is optional and falls back to the default shown. A key that is no setting, a value of
the wrong type and a number out of its range are refused with one line naming the key. The settings
that differ between deployments may come from the environment instead, over the file:
PELLAMOR_DATABASE, PELLAMOR_LISTEN_HOST, PELLAMOR_PORT, PELLAMOR_CERT_FILE, PELLAMOR_KEY_FILE,
PELLAMOR_PICTURES_DIR, PELLAMOR_PUBLIC_URL.

Health, for a load balancer: GET /Pellamor/health/alive answers 200 while the process serves (the
database is not asked); GET /Pellamor/health/ready answers 200 while the database answers (checked
once a second) and the process is not stopping, 503 with the reason otherwise.

  "listen_host": "127.0.0.1"       address to listen on (loopback unless you mean otherwise)
  "port": 8443                     TCP port, 0 to 65535 (0 picks a free one and logs it)
  "cert_file", "key_file"          PEM certificate chain and private key (required; see
                                   scripts/make-dev-cert.sh for a development CA)
  "database": "pellamor.db"        SQLite file (WAL mode; created with the current schema), or
                                   a PostgreSQL database shared by several server processes:
                                   "postgresql://user@host:5432/name" (any libpq URI; the schema
                                   is created on first start; one connection per thread)
  "synchronous": "full"            "full": every acknowledged grant survives a power cut;
                                   "normal": survives a crash of the server, not of the machine
                                   (PostgreSQL: synchronous_commit off)
  "cipher_key", "cipher_iv"        16 characters each; default: the game's build settings
  "public_url"                     base address the game uses, for picture links
                                   (default: the game's build setting, .../Pellamor; "": this
                                   server's own https://listen_host:port/Pellamor)
  "pictures_dir"                   folder served as /Pellamor/images/ (event and promotion pictures)
  "max_parameter_bytes": 102400    longer request parameters are refused (the HTTP layer already
                                   refuses request targets over 8 KiB and form bodies over four
                                   times this; the game's longest request, a store purchase
                                   report, is about 3 KiB)
  "threads": 8                     HTTPS threads, each serving many connections at once; a game
                                   request waits for its transaction without holding one (on
                                   PostgreSQL also the size of the connection pool and of the
                                   workers running the transactions)
  "request_deadline_seconds": 10   a whole request must arrive within this (from the connection's
                                   start or its last reply); slower clients are cut off
  "idle_seconds": 5                a connection with nothing moving (idle keep-alive too) closes
  "connections_per_address": 32    connections one source address may hold; more are refused
  "max_connections": 4000          connections the server holds at once (at most the descriptor
                                   limit less some room)
  "package_name": "com.corvane.Pellamor"
  "require_sessions": true         economy requests must carry the session cookie of the login of the
                                   player they name; false keeps the open behaviour (user id alone)
                                   for old clients
  "receipt_check": "signature"     store receipts must carry the store's signature (RSA, SHA-1) of
                                   the purchase data, checked against the app's public key;
                                   "accept_any" checks the content only (tests, never players)
  "store_public_key"               the app's public key: PEM or Base64 of DER (the store console's)
  "store_public_key_file"          or a PEM file holding it (scripts/make-dev-cert.sh makes a
                                   development pair whose private half the desktop store signs with)
  "levels": [100, 300, ...]        max_exp of each level, level 1 first (default 50*n*(n+1), 150 levels)
  "hotels": [{...}, ...]           per hotel (hotel number 1 first, 11 entries): unlock_level,
                                   player_count, percent, item_cool, xp_min, xp_max, chip_min,
                                   chip_max, coin_min, coin_max, key_min, key_max, item_p, item_a
                                   (a round report is clamped to what its round could pay, derived
                                   from these ranges and the round; see server/README.md)
  "maintenance": {"title", "notice"}          a non-empty notice stops the game at start-up
  "notice": {"title", "notice"}               shown once at start-up
  "update": {"notice", "url", "version", "force_upgrade": false}
  "event": {"id", "picture", "product_id": [], "button_position": [{"x", "y"}], "button_name": []}
  "promotions": [{"picture", "picture_pop", "url", "open_probability", "promotion_game_id",
                  "status"}]                  at most three
  "coin_packs": [{"product_id", "price", "keys", "item_coins", ...}]   bought with coins
  "store_packs": [{"product_id", "coins", "chips"}]                     bought in the store
  "startup_rewards": [{"id", "description", "coins", "chips", "keys"}] each once per account
  "new_account": {"coins": 1000, "chips": 20, "keys": 3, "item_coins": 0, ...}
  "facebook_sandbox": [{"token", "id", "name", "picture", "friends": [], "playing_level"}]
                                   the only Facebook logins accepted (no real verifier here)
  "bonus_interval_seconds": 86400  daily bonus period
  "round_expiry_seconds": 86400    an unreported round is settled (price only) after this
  "tutorial_coins": 100            paid once per account for the tutorial report
  "gifts_per_day": 30, "requests_per_day": 30
  "restore_failures_per_device": 10, "restore_failures_per_address": 10
                                   failed account restores in a day from one device id and from one
                                   source address; past a limit restores from there are refused
  "session_lifetime_seconds": 2592000  a login's session lasts this long, then the game logs in again
  "proxy_port": -1                 a second port for a TCP balancer (HAProxy "send-proxy" or
                                   "send-proxy-v2"): every connection there starts with the PROXY
                                   protocol header, whose player address every per-address limit
                                   counts; -1 none, 0 a free one (logged)
  "proxy_trusted": ["127.0.0.1", "::1"]   the balancer addresses allowed on that port
  "metrics_port": -1               where the metrics are served (GET /metrics, Prometheus text
  "metrics_host": "127.0.0.1"      format: requests by path and status, latency, shed requests,
                                   retries, pool waits, SQLite batches and syncs, open connections);
                                   -1 nowhere, 0 a free port (logged)
  "max_queued_requests": 4096      requests waiting for the database beyond which a new one is
                                   answered at once status 9 "server busy, try again; nothing was
                                   changed" (load shedding)
  "drain_seconds": 0               on SIGTERM, how long to keep serving while /Pellamor/health/ready answers
                                   503 "stopping" (behind a balancer), before stopping
  "database_start_wait_seconds": 30  how long a PostgreSQL database that does not answer at start is
                                   tried again, with a growing delay, before the server gives up
)";

} // namespace

// Runs in a fixed order: process-wide settings, blocked signals, configuration, database, HTTPS
// port, metrics port, then a wait for a stop signal and the same things taken down in reverse.
// Each step may return early, and the destructors of what was built so far then clean up. The exit
// status is 0 for success, 1 when the configuration, the start or the closing of the database
// failed, and 2 when the command line was wrong.
int main(int argc, char** argv)
{
    // A client that disconnects mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Everything the server makes (the database, its log, its folders) is its own user's alone.
    ::umask(077);
    // The database writer frees memory after every request (a request's savepoint); by default the
    // allocator would hand the top of its heap back to the system each time (madvise, and a TLB
    // flush on every core). The server keeps what it once needed instead.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Its savepoint journals are single blocks of a few MiB: from the heap, not mapped and unmapped.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Affects the whole process, so it comes before either path below, migration or serving, opens
    // a database.
    SqliteDatabase::configureProcess();
    if (argc < 2) {
        // Without a configuration the server would make a database in whatever folder it was
        // started from: it says how to run it instead.
        std::fputs(kHelp, stderr);
        // Status 2 means the command line was wrong, so a script can tell it from a failed start,
        // which is 1.
        return 2;
    }
    // SIGINT and SIGTERM are taken by the main thread alone (sigwait below), so that a stop closes
    // the database cleanly; every thread started from here on inherits the blocked set.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A blocked signal is not lost but stays pending: a SIGTERM sent while the server is still
    // starting is taken as soon as sigwait is reached. For the same reason Ctrl-C does not cut a
    // schema migration short. The mask has to be set before any object below starts a thread,
    // because a thread that left these signals unblocked could receive one, and its default action
    // would end the process at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Only this exact form is taken. With a missing or an extra argument the option falls through
    // to the loop below, which does not know it and answers with the help and status 2.
    if (argc == 3 && std::strcmp(argv[1], "--migrate-database") == 0) {
        // The schema alone, created or brought up to date, for tools such as the copy of an SQLite
        // deployment into PostgreSQL: no account, no sandbox player, no request served.
        std::unique_ptr<Database> database = Database::forLocation(argv[2], 1);
        // A location that yields no database gives a null pointer, so it is tested before the
        // call. The database is closed only if it was opened, and a failed close also makes the
        // status 1.
        const bool opened = database && database->open(Database::Sync::Full);
        const bool closed = opened && database->close();
        serverLog(opened && closed ? "database schema at version " + std::to_string(Database::kSchemaVersion)
                                   : std::string("the database could not be opened"));
        return opened && closed ? 0 : 1;
    }
    std::string configPath;
    bool checkOnly = false;
    // Arguments are handled from left to right and the first one that is not understood ends the
    // run, so "--help" works only ahead of a mistake. A file option as the last word, without its
    // file, counts as a mistake too.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if ((std::strcmp(argv[i], "--config") == 0 || std::strcmp(argv[i], "--check-config") == 0) && i + 1 < argc) {
            // One "--check-config" turns the whole run into a check, while the last file named
            // wins: "--check-config a --config b" validates b and exits.
            checkOnly = checkOnly || std::strcmp(argv[i], "--check-config") == 0;
            // Stepping over the value keeps it from being read as an option: in "--config --help"
            // the file is called "--help".
            configPath = argv[++i];
        } else {
            std::fputs(kHelp, stderr);
            return 2;
        }
    }
    // Every round of the loop either returns or sets the path, so only an empty file argument
    // leads here.
    if (configPath.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    // The layers go on in order of strength: defaults, then the file, then the environment, each
    // over the one before. With a port in the file and another in PELLAMOR_PORT, the second is
    // used. The environment is not looked at when the file fails, so error holds the reason of the
    // first step that failed.
    ServerConfig config = ServerConfig::defaults();
    std::string error;
    if (!ServerConfig::load(configPath, config, error)
        || !ServerConfig::applyEnvironment(config, error, [](const char* name) { return std::getenv(name); })) {
        serverLog("configuration " + configPath + ": " + error);
        return 1;
    }
    // The check ends before the receipt verifier is built, so it neither opens the database nor
    // binds a port.
    if (checkOnly) {
        serverLog("configuration " + configPath + " is valid");
        return 0;
    }
    std::shared_ptr<ReceiptVerifier> receipts = StoreReceiptVerifier::fromConfig(config, error);
    // A null verifier means that the receipt settings could not be used, with the reason in error.
    // This is found before the database is opened, so such a start leaves it untouched.
    if (!receipts) {
        serverLog("configuration: " + error);
        return 1;
    }
    if (config.receiptCheck == "accept_any") {
        serverLog("store receipts are NOT verified (\"receipt_check\": \"accept_any\"): test use only");
    }
    // The services are given by position, so they have to follow the member order of
    // GameService::Services.
    GameService::Services services { nullptr, std::make_shared<OpenSslRandom>(),
        std::make_shared<SandboxFacebookVerifier>(config.facebookSandbox), receipts };
    auto cipher = std::make_shared<EncryptUtilPayloadCipher>(config.cipherKey, config.cipherIv);
    // Declared before the server, which keeps a reference to it. On every early return below the
    // server is therefore destroyed first, while the service it uses still exists.
    GameService service(config, services);
    // The database is opened before the port is bound, so no request can arrive ahead of it.
    if (!service.open()) {
        return 1;
    }
    // Held by pointer so that it can be ended at a chosen moment, before the database is closed,
    // and not only at the end of main.
    auto server = std::make_unique<HttpsServer>(service, cipher);
    // By its declaration, bind() logs its own failure and already takes connections on success,
    // which is why neither serve() nor start() is called here.
    if (!server->bind()) {
        return 1;
    }
    if (config.metricsPort >= 0) {
        // The result is the port really bound, which differs from the configured one when that is
        // 0; a negative result is a failure. The HTTPS port is already open by now, so returning
        // from here also stops the server through its destructor.
        const int metrics = ServerMetrics::shared().expose(config.metricsHost, config.metricsPort, error);
        if (metrics < 0) {
            serverLog("cannot serve the metrics on " + config.metricsHost + ":" + std::to_string(config.metricsPort)
                + ": " + error);
            return 1;
        }
        serverLog("metrics on http://" + config.metricsHost + ":" + std::to_string(metrics) + "/metrics");
    }
    // The port comes from the server and not from the configuration, since a configured 0 has
    // become a real number by now.
    serverLog(
        "listening on https://" + config.listenHost + ":" + std::to_string(server->port()) + "/Pellamor");
    // Pushes out whatever is still buffered on stderr before the main thread blocks for as long as
    // the server runs.
    std::fflush(stderr);
    int signal = 0;
    // The main thread sleeps here while the server's own threads do the work. sigwait needs both
    // signals blocked, as they have been since before the first thread, and removes the one it
    // returns, so a second signal can still end the drain below.
    sigwait(&stopSignals, &signal);
    serverLog(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    if (config.drainSeconds > 0) {
        // Not ready any more, still serving: the balancer moves the players away; a second signal
        // ends the wait.
        server->stopBeingReady();
        serverLog("draining: /Pellamor/health/ready answers \"stopping\" for " + std::to_string(config.drainSeconds)
            + " s while requests are still served");
        // With 30 configured this waits at most 30 seconds, and less if SIGINT or SIGTERM comes
        // again. The result is not looked at, because the stop follows either way.
        const timespec wait { config.drainSeconds, 0 };
        sigtimedwait(&stopSignals, nullptr, &wait);
    }
    // Requests in flight are answered and the writer thread ends before the database closes.
    server.reset();
    // Must come after the server is gone: its request threads and its readiness check both use
    // this database.
    const bool clean = service.db().close();
    serverLog(
        clean ? "stopped; database closed, log checkpointed" : "stopped; the database did not close cleanly");
    // A failed close is passed on as status 1, so whatever started the process can tell it from an
    // orderly stop.
    return clean ? 0 : 1;
}
