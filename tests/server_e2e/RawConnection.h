#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

// A plain TCP connection to the server from a chosen loopback source address.
class RawConnection {
public:
    RawConnection(int port, const char* source = "127.0.0.1")
        : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in from {};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    bool send(const std::string& bytes) const
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Whether the server has closed the connection (waits at most `wait`).
    bool closedWithin(std::chrono::milliseconds wait) const
    {
        pollfd p { fd_, POLLIN, 0 };
        if (::poll(&p, 1, int(wait.count())) <= 0) {
            return false;
        }
        // A TLS alert may come before the end: read past it.
        char bytes[256];
        for (;;) {
            const ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
            if (got == 0) {
                return true;
            }
            if (got < 0) {
                return errno != EAGAIN && errno != EWOULDBLOCK;
            }
        }
    }

private:
    int fd_;
    bool connected_ = false;
};
