#pragma once

#include <openssl/ssl.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback HTTPS server just big enough to load: one thread per connection, each request answered
// with a small JSON body, and its own self-signed certificate the client trusts as its authority.
class TinyTlsServer {
public:
    struct Behaviour {
        std::string body = "{\"status\":0}";
        bool firstConnectionSilent = false; // reads the first connection's requests, never answers
        bool closeAfterReply = false; // "Connection: close" on every reply, then closes
    };

    explicit TinyTlsServer(Behaviour behaviour);
    ~TinyTlsServer();

    int port() const { return port_; }
    const std::string& caFile() const { return caFile_; }
    // Every request path received, in arrival order.
    std::vector<std::string> paths();
    // Every request's head (request line and headers), in arrival order.
    std::vector<std::string> heads();

private:
    void makeCertificate();
    void acceptLoop();
    void serve(int fd, bool silent);

    Behaviour behaviour_;
    SSL_CTX* context_ = nullptr;
    std::string caFile_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::string> heads_;
    std::vector<std::thread> servers_;
    std::vector<std::string> paths_;
    bool stopping_ = false;
};
