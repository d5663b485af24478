#pragma once

#include "server/game/GameService.h"
#include "server/http/ConnectionDeadlines.h"
#include "server/http/ProxyListener.h"
#include "server/http/PictureFolder.h"
#include "server/requests/RequestDispatcher.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

/// The HTTPS front: every endpoint under "/Pellamor", the privacy page and the pictures folder, on an
/// event-driven HTTP library (libmicrohttpd: a few threads each wait on many connections at once), so
/// slow or idle clients cost a socket and a little memory but never hold a thread. Each request has a
/// whole-request deadline, an idle connection is closed after the idle time, each source address may
/// hold only so many connections, and the whole server only so many.
class HttpsServer {
public:
    HttpsServer(GameService& service, std::shared_ptr<const PayloadCipher> cipher);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    /// Loads the certificate, binds the configured address (port 0 picks a free port) and starts
    /// taking connections; false (logged) on failure.
    bool bind();
    /// The bound port.
    int port() const { return port_; }
    /// The PROXY-protocol port for a balancer, or -1 without one.
    int proxyPort() const { return proxy_ ? proxy_->port() : -1; }
    /// Serves until stop(); blocks.
    void serve();
    /// Serves on a thread of its own until stop().
    void start();
    /// Stops serving and waits for the serving threads.
    void stop();
    /// Pictures answered from the pictures folder so far (any status).
    std::size_t picturesServed() const { return picturesServed_.load(); }
    /// From now on "/Pellamor/health/ready" answers 503 "stopping", so a balancer moves players away, while
    /// every request is still served (the drain before a stop).
    void stopBeingReady() { stopping_.store(true); }
    /// Whether "/Pellamor/health/ready" answers 200: not stopping and the database answering at its last check.
    bool isReady() const { return !stopping_.load() && databaseAnswers_.load(); }

    /// The libmicrohttpd callbacks (C linkage through these static members).
    struct Callbacks;

private:
    struct Request;
    /// The reply body, or nullopt when the request went to the runner with its connection suspended.
    std::optional<std::string> handle(MHD_Connection* connection, const std::string& path,
        const std::string& method, Request& request, int& status, std::string& contentType);
    bool respond(
        MHD_Connection* connection, const std::string& path, const std::string& method, Request& request);
    /// A 400 refusal after which the connection closes (nothing after the request can be trusted).
    bool refuseAndClose(MHD_Connection* connection);
    bool replyText(MHD_Connection* connection, const Request& request, int status,
        const std::string& contentType, const std::string& body, const std::string& session);
    /// Queues the reply the runner handed over (the connection has been resumed).
    bool replyAnswered(MHD_Connection* connection, Request& request);
    /// Suspends the connection for a request going to the runner; false once the server is stopping.
    bool suspendFor(MHD_Connection* connection, Request& request);
    /// The runner's reply to a suspended request (on the runner's thread): kept, and the connection resumed.
    void answer(MHD_Connection* connection, Request& request, std::string reply);
    /// A request handed to the runner is finished (its reply sent, or its connection gone).
    void finished();
    /// Stops taking requests and waits until every one handed to the runner is answered.
    void drain();
    /// The health paths: "/Pellamor/health/alive" (the process serves) and "/Pellamor/health/ready".
    std::optional<std::string> health(const std::string& path, int& status) const;
    void probeDatabase();

    GameService& service_;
    RequestDispatcher dispatcher_;
    PictureFolder pictures_;
    std::unique_ptr<ConnectionDeadlines> deadlines_;
    std::string cert_, key_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool running_ = false;
    bool closing_ = false;
    // Requests handed to the runner whose connection is still suspended, and those not yet finished.
    std::size_t suspended_ = 0;
    std::size_t unanswered_ = 0;
    std::condition_variable drained_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::size_t> picturesServed_ { 0 };
    // Readiness: the database checked once a second on a thread of its own, so the health paths
    // answer at once and never wait on the database.
    std::atomic<bool> stopping_ { false };
    std::atomic<bool> databaseAnswers_ { true };
    std::condition_variable probeWake_;
    std::thread probe_;
    std::unique_ptr<ProxyListener> proxy_;
};
