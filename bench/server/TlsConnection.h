#pragma once

#include <openssl/ssl.h>

#include <cstddef>
#include <netinet/in.h>
#include <string>
#include <string_view>

// One non-blocking TLS client connection over TCP. Every step returns at once and says what it waits
// for, so one thread can drive many connections from one epoll set. The server's chain is checked
// against the context's certificate authority and its name or address against the host.
class TlsConnection {
public:
    enum class Io { Done, WantRead, WantWrite, Closed, Failed };

    TlsConnection(SSL_CTX* context, const sockaddr_in& address, const std::string& host);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // Starts the TCP connect; false (with error()) if it failed at once.
    bool open();
    int fd() const { return fd_; }
    // After the socket became writable: whether the connect succeeded.
    bool connected();
    Io handshake();
    // Writes all of bytes or nothing; call again with the same bytes after WantRead/WantWrite.
    Io write(std::string_view bytes);
    Io read(char* buffer, std::size_t size, std::size_t& got);
    const std::string& error() const { return error_; }

private:
    Io outcome(int result);
    bool checkHost();

    SSL_CTX* context_;
    sockaddr_in address_;
    std::string host_;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    std::string error_;
};
