#pragma once

#include "server/ConnectionDeadlines.h"
#include "server/GameService.h"
#include "server/PictureFolder.h"
#include "server/RequestDispatcher.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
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
    /// Serves until stop(); blocks.
    void serve();
    /// Serves on a thread of its own until stop().
    void start();
    /// Stops serving and waits for the serving threads.
    void stop();
    /// Pictures answered from the pictures folder so far (any status).
    std::size_t picturesServed() const { return picturesServed_.load(); }

    /// The libmicrohttpd callbacks (C linkage through these static members).
    struct Callbacks;

private:
    struct Request;
    std::string handle(MHD_Connection* connection, const std::string& path, const std::string& method,
        Request& request, int& status, std::string& contentType, std::string& setCookie);
    bool respond(
        MHD_Connection* connection, const std::string& path, const std::string& method, Request& request);

    GameService& service_;
    RequestDispatcher dispatcher_;
    PictureFolder pictures_;
    std::unique_ptr<ConnectionDeadlines> deadlines_;
    std::string cert_, key_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool running_ = false;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::size_t> picturesServed_ { 0 };
};
