#include "tests/server_e2e/ServerHarness.h"

#include "server/game/SandboxFacebookVerifier.h"
#include "server/game/SandboxReceiptVerifier.h"
#include "server/game/StoreReceiptVerifier.h"
#include "server/requests/EncryptUtilPayloadCipher.h"

#include "tests/server_e2e/TestCertificates.h"

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

ServerHarness::ServerHarness(const std::function<void(ServerConfig&)>& tweak)
    : clock_(std::make_shared<ManualClock>())
{
    signal(SIGPIPE, SIG_IGN); // as the server program does: a closed connection must not end us
    char pattern[] = "/tmp/pellamor-server-test-XXXXXX";
    folder_ = mkdtemp(pattern) ? pattern : "";
    const TestCertificates& certs = TestCertificates::get();
    ServerConfig config = ServerConfig::defaults();
    config.port = 0;
    config.certFile = certs.certFile;
    config.keyFile = certs.keyFile;
    database_ = std::make_unique<TestDatabase>(folder_ + "/pellamor.db");
    config.databasePath = database_->location();
    config.threads = 2;
    // Receipts are checked for content only unless a test sets the store's key (the explicit test
    // setting; the server's default is the signature check).
    config.receiptCheck = "accept_any";
    // The test client keeps no cookies: requests name players by user id alone unless a test asks
    // for sessions.
    config.requireSessions = false;
    // The clock stands still unless a test moves it: a report may claim what its round's seed
    // allows, whenever it comes, unless a test asks for the time limit too.
    config.roundTimeLimit = false;
    addSandboxFacebookUsers(config);
    if (tweak) {
        tweak(config);
    }
    if (config.databasePath != database_->location()) {
        database_ = std::make_unique<TestDatabase>(
            TestDatabase::Existing { config.databasePath }); // the test's own
    }
    std::string error;
    std::shared_ptr<ReceiptVerifier> receipts = StoreReceiptVerifier::fromConfig(config, error);
    if (!receipts) {
        throw std::runtime_error(error);
    }
    GameService::Services services { clock_, std::make_shared<SteppingRandom>(),
        std::make_shared<SandboxFacebookVerifier>(config.facebookSandbox), receipts };
    service_ = std::make_unique<GameService>(config, services);
    if (!service_->open()) {
        throw std::runtime_error("cannot open the test database");
    }
    server_ = std::make_unique<HttpsServer>(
        *service_, std::make_shared<EncryptUtilPayloadCipher>(config.cipherKey, config.cipherIv));
    if (!server_->bind()) {
        throw std::runtime_error("cannot start the test server");
    }
    server_->start();
    client_ = std::make_unique<TestClient>(server_->port(), certs.caFile);
}

ServerHarness::~ServerHarness()
{
    client_.reset();
    server_.reset();
    service_.reset();
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

const std::string& ServerHarness::caFile() const
{
    return TestCertificates::get().caFile;
}

std::unique_ptr<ResponsePacket> ServerHarness::call(
    const std::string& path, const std::string& name, const std::string& fields)
{
    return parseReply(client_->get(path, name, fields));
}

std::unique_ptr<ResponsePacket> ServerHarness::login(const std::string& deviceId, const std::string& token)
{
    return call("/user_new/loginUser", "loginInfo",
        deviceId + "::Pixel 7::14::en::com.corvane.Pellamor::1.3.3::" + token + "::sdk=34 abi=arm64::");
}

std::unique_ptr<ResponsePacket> ServerHarness::buyRound(int userId, int cards, int hotel)
{
    return call("/user_new/getGameInfo", "playInfo",
        std::to_string(userId) + "::" + std::to_string(cards) + "::" + std::to_string(hotel) + "::1.3.3");
}

std::unique_ptr<ResponsePacket> ServerHarness::report(const std::string& fields)
{
    return call("/user_new/finishGame", "finishInfo", fields);
}

std::string ServerHarness::snapshot() const
{
    return database_->snapshot();
}

std::int64_t ServerHarness::scalar(const std::string& sql) const
{
    return database_->scalar(sql);
}

void addSandboxFacebookUsers(ServerConfig& config)
{
    config.facebookSandbox = {
        { "fb-token-alice", "1001", "Alice", "https://127.0.0.1/pic/alice.png", { "1002" } },
        { "fb-token-bob", "1002", "Bob", "https://127.0.0.1/pic/bob.png", { "1001" } },
    };
}
