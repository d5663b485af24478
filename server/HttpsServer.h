#pragma once

#include "server/GameService.h"
#include "server/RequestDispatcher.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

/// The HTTPS front: every endpoint under "/Pellamor", the privacy page and the pictures folder.
class HttpsServer {
public:
    HttpsServer(GameService& service, std::shared_ptr<const PayloadCipher> cipher);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    /// Loads the certificate and binds the configured address (port 0 picks a free port);
    /// false (logged) on failure.
    bool bind();
    /// The bound port.
    int port() const { return port_; }
    /// Serves until stop(); blocks.
    void serve();
    /// Serves on a thread of its own until stop().
    void start();
    /// Stops serving and waits for the serving thread.
    void stop();
    /// Pictures answered from the pictures folder so far (any status).
    std::size_t picturesServed() const { return picturesServed_.load(); }

private:
    void route();
    GameService& service_;
    RequestDispatcher dispatcher_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::size_t> picturesServed_ { 0 };
};
