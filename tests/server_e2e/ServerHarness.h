#pragma once

#include "server/common/Clock.h"
#include "server/common/RandomSource.h"
#include "server/common/ServerConfig.h"
#include "server/game/GameService.h"
#include "server/http/HttpsServer.h"

#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"
#include "tests/server_unit/TestDatabase.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

/// A clock the test moves by hand, and may hold: while held, every reading waits, so a request's
/// handler stops where it first asks the time and the test keeps requests in flight.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override
    {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !held_; });
        return seconds_;
    }
    /// Moves time on.
    void advance(std::int64_t seconds) { seconds_ += seconds; }
    /// Readings wait from now on, until release().
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

private:
    std::atomic<std::int64_t> seconds_ { 1'800'000'000 };
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool held_ = false;
};

/// A repeatable random source; safe from several request threads (the PostgreSQL run serves
/// requests side by side).
class SteppingRandom final : public RandomSource {
public:
    std::uint32_t next() override
    {
        std::uint32_t state = state_.load();
        while (!state_.compare_exchange_weak(state, state * 1664525u + 1013904223u)) { }
        return state * 1664525u + 1013904223u;
    }

private:
    std::atomic<std::uint32_t> state_ { 12345 };
};

/// The server in this process on a free loopback port, over HTTPS with test certificates, with its
/// own database in a temporary folder, a manual clock and the sandbox verifiers.
class ServerHarness {
public:
    /// tweak may change the configuration before the server starts.
    explicit ServerHarness(const std::function<void(ServerConfig&)>& tweak = {});
    ~ServerHarness();

    TestClient& client() { return *client_; }
    ManualClock& clock() { return *clock_; }
    const ServerConfig& config() const { return service_->config(); }
    const std::string& folder() const { return folder_; }
    /// The server's port and the CA that signed its certificate, for more clients.
    int clientPort() const { return server_->port(); }
    /// The port for a balancer that sends the PROXY protocol (-1 without one).
    int proxyPort() const { return server_->proxyPort(); }
    const std::string& caFile() const;
    /// The game service behind the server.
    GameService& service() { return *service_; }
    /// Stops and ends the HTTPS server as the server program does on SIGTERM, before it closes the
    /// database (the service stays open); nothing but service() and database() is used after it.
    void stopServer() { server_.reset(); }
    /// Pictures the server has answered from its pictures folder.
    std::size_t picturesServed() const { return server_->picturesServed(); }

    /// Sends a request of an enciphered GET endpoint and parses the reply.
    std::unique_ptr<ResponsePacket> call(
        const std::string& path, const std::string& name, const std::string& fields);
    /// A guest (or, with a token, Facebook) login from deviceId as the game sends it.
    std::unique_ptr<ResponsePacket> login(const std::string& deviceId, const std::string& token = "");
    /// Buys a round of cards at hotel (index + 1).
    std::unique_ptr<ResponsePacket> buyRound(int userId, int cards, int hotel);
    /// Reports a round with the thirteen fields given as text.
    std::unique_ptr<ResponsePacket> report(const std::string& fields);
    /// Every row of every table, as text: equal snapshots mean nothing changed.
    std::string snapshot() const;
    /// The first column of the first row of a query on the server's database.
    std::int64_t scalar(const std::string& sql) const;
    /// The database the server runs on (an SQLite file, or PostgreSQL in the PostgreSQL run).
    const TestDatabase& database() const { return *database_; }

private:
    std::string folder_;
    std::unique_ptr<TestDatabase> database_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<GameService> service_;
    std::unique_ptr<HttpsServer> server_;
    std::unique_ptr<TestClient> client_;
};

/// Sandbox Facebook users every harness knows: tokens "fb-token-alice" and "fb-token-bob".
void addSandboxFacebookUsers(ServerConfig& config);
