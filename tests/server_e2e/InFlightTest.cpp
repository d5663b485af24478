// Game requests wait for their transaction without holding a thread of the HTTP layer: many are in
// flight at once on two threads, each gets its own reply and session, a client may leave while its
// request waits, and a stop answers what is in flight before the database closes.

#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/sha.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One game client on a connection of its own: a guest login from its device, kept with the
// session cookie it was given.
struct Login {
    std::string device;
    std::string body;
    std::string cookie;
    bool answered = false;
};

std::unique_ptr<httplib::SSLClient> clientFor(ServerHarness& server)
{
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.clientPort());
    client->set_ca_cert_path(server.caFile().c_str());
    client->enable_server_certificate_verification(true);
    return client;
}

void logIn(httplib::SSLClient& client, Login& login)
{
    const std::string path = "/Pellamor/user_new/loginUser?loginInfo="
        + TestClient::payload(login.device + "::Pixel7::14::en::com.corvane.Pellamor::1.3.3::::sdk=34::");
    if (auto reply = client.Get(path.c_str())) {
        login.answered = reply->status == 200;
        login.body = reply->body;
        const std::string cookie = reply->get_header_value("Set-Cookie");
        const std::size_t start = cookie.find('=') + 1;
        login.cookie = cookie.substr(start, cookie.find(';') - start);
    }
}

// Starts every login on its own thread and connection.
std::vector<std::thread> startLogins(ServerHarness& server, std::vector<Login>& logins)
{
    std::vector<std::thread> threads;
    for (Login& login : logins) {
        threads.emplace_back([&server, &login] { logIn(*clientFor(server), login); });
    }
    return threads;
}

std::vector<Login> devices(int count, const std::string& prefix)
{
    std::vector<Login> logins(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        logins[std::size_t(i)].device = prefix + std::to_string(i);
    }
    return logins;
}

// What the server keeps of a session token: its SHA-256, in hexadecimal.
std::string tokenHash(const std::string& token)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    std::string text;
    for (unsigned char byte : digest) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

// The reply and the session of a login are those of the account its device is bound to.
void expectOwnAccount(ServerHarness& server, const Login& login)
{
    SCOPED_TRACE(login.device);
    ASSERT_TRUE(login.answered);
    auto reply = parseReply(login.body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 0);
    const std::int64_t account
        = server.scalar("SELECT user_id FROM devices WHERE device_id = '" + login.device + "'");
    EXPECT_EQ(reply->playerData.userId, account);
    EXPECT_EQ(
        server.scalar("SELECT user_id FROM sessions WHERE token_hash = '" + tokenHash(login.cookie) + "'"),
        account);
}

TEST(InFlight, ManyRequestsWaitOnTwoThreadsWhileOthersAreServedAndEachGetsItsOwnReply)
{
    ServerHarness server; // two HTTP threads
    std::vector<Login> logins = devices(24, "in-flight-");
    server.clock().hold();
    std::vector<std::thread> threads = startLogins(server, logins);
    std::this_thread::sleep_for(300ms);
    // Every login waits for its transaction; the two threads still answer anyone else.
    const auto start = std::chrono::steady_clock::now();
    auto privacy = clientFor(server)->Get("/Pellamor/privacy?p=google");
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    server.clock().release();
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Login& login : logins) {
        expectOwnAccount(server, login);
    }
}

// Past the bound on requests waiting for the database, a request is answered at once "busy, try
// again; nothing was changed" rather than joining a queue that only grows; those kept are served.
TEST(InFlight, BeyondTheQueuedBoundRequestsAreAnsweredBusyAtOnce)
{
    ServerHarness server([](ServerConfig& config) { config.maxQueuedRequests = 4; });
    std::vector<Login> kept = devices(4, "kept-");
    server.clock().hold();
    std::vector<std::thread> threads = startLogins(server, kept);
    std::this_thread::sleep_for(300ms);
    Login extra;
    extra.device = "extra-device";
    const auto start = std::chrono::steady_clock::now();
    logIn(*clientFor(server), extra);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "answered at once";
    ASSERT_TRUE(extra.answered);
    auto refused = ResponsePacket::create(extra.body);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 9);
    EXPECT_EQ(refused->message, "server busy, try again; nothing was changed");
    server.clock().release();
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Login& login : kept) {
        expectOwnAccount(server, login);
    }
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM devices WHERE device_id = 'extra-device'"), 0);
}

TEST(InFlight, AClientGoneWhileItsRequestWaitsLeavesTheServerServing)
{
    ServerHarness server;
    std::vector<Login> gone = devices(6, "gone-");
    server.clock().hold();
    std::vector<std::thread> threads;
    for (Login& login : gone) {
        threads.emplace_back([&server, &login] {
            auto client = clientFor(server);
            client->set_read_timeout(0, 200'000); // gives up, and closes, long before the reply
            logIn(*client, login);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    server.clock().release();
    for (const Login& login : gone) {
        EXPECT_FALSE(login.answered) << login.device;
    }
    std::vector<Login> after = devices(4, "after-");
    threads = startLogins(server, after);
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Login& login : after) {
        expectOwnAccount(server, login);
    }
}

TEST(InFlight, AStopAnswersTheRequestsInFlightBeforeTheDatabaseCloses)
{
    ServerHarness server;
    std::vector<Login> logins = devices(8, "stopping-");
    server.clock().hold();
    std::vector<std::thread> threads = startLogins(server, logins);
    std::this_thread::sleep_for(300ms);
    std::atomic<bool> stopped { false };
    std::thread stopper([&] {
        server.stopServer();
        stopped = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(stopped) << "the stop waits for the requests in flight";
    server.clock().release();
    stopper.join();
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(server.service().db().close());
    for (const Login& login : logins) {
        expectOwnAccount(server, login);
    }
}

} // namespace
