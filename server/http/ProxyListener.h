#pragma once

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A second listening port for a TCP balancer that speaks the PROXY protocol (versions 1 and 2):
/// it takes connections from the trusted balancer addresses only, reads each one's PROXY header
/// (within a few seconds, never past it) and hands the connection on with the player's address, so
/// per-address limits and logs see the player. Connections from anyone else, or without a header,
/// are closed.
class ProxyListener {
public:
    /// Takes a connection with the player's address; false when it could not (the connection is
    /// then the taker's to close, as libmicrohttpd does).
    using Taker = std::function<bool(int socket, const sockaddr* address, socklen_t length)>;

    ProxyListener(std::string host, int port, std::vector<std::string> trusted, Taker take);
    ~ProxyListener();
    ProxyListener(const ProxyListener&) = delete;
    ProxyListener& operator=(const ProxyListener&) = delete;

    /// Binds and starts accepting; false with a reason.
    bool start(std::string& error);
    /// The bound port.
    int port() const { return port_; }
    /// Stops accepting and waits for the headers being read.
    void stop();

    /// How long a connection may take to send its header.
    static constexpr int kHeaderSeconds = 3;
    /// Headers read at once at most; beyond, new connections are closed.
    static constexpr int kMostReading = 256;

private:
    void acceptLoop();
    void readHeader(int socket, sockaddr_storage peer, socklen_t peerLength);
    bool trusted(const sockaddr_storage& peer) const;

    std::string host_;
    int port_;
    std::vector<std::string> trusted_;
    Taker take_;
    int listener_ = -1;
    int wake_[2] = { -1, -1 };
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable idle_;
    int reading_ = 0;
    std::atomic<bool> stopping_ { false };
};
