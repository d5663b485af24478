/*
 * Wraps a non-blocking socket and an OpenSSL session so that each call makes what progress it can
 * and reports what it waits for. The order is open, then connected once the socket is writable,
 * then handshake until done, then write and read. Handshake, write and read pass their
 * unsuccessful results through one function, which translates them and keeps the error text.
 */
#include "TlsConnection.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

TlsConnection::TlsConnection(SSL_CTX* context, const sockaddr_in& address, const std::string& host)
    : context_(context)
    , address_(address)
    , host_(host)
{
}

TlsConnection::~TlsConnection()
{
    // SSL_set_fd does not make the session own the descriptor, so the socket is closed separately,
    // after the session is freed.
    if (ssl_) {
        SSL_free(ssl_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool TlsConnection::open()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Turns off Nagle's algorithm, so a small request is not held back waiting for an earlier
    // acknowledgement, which would distort the timings.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // On a non-blocking socket EINPROGRESS is the normal answer; connected() later fetches the
    // real result.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0
        && errno != EINPROGRESS) {
        error_ = std::string("connect: ") + std::strerror(errno);
        return false;
    }
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, fd_);
    // SSL_do_handshake needs to know its role beforehand; this makes it the client.
    SSL_set_connect_state(ssl_);
    return checkHost();
}

// The certificate must name the host we dialled: an address is matched against the certificate's
// IP addresses, a name against its DNS names (and sent as SNI).
bool TlsConnection::checkHost()
{
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    in6_addr ignored {};
    const bool isAddress = ::inet_pton(AF_INET, host_.c_str(), &ignored) == 1
        || ::inet_pton(AF_INET6, host_.c_str(), &ignored) == 1;
    const int ok = isAddress
        ? X509_VERIFY_PARAM_set1_ip_asc(param, host_.c_str())
        : SSL_set_tlsext_host_name(ssl_, host_.c_str()) && SSL_set1_host(ssl_, host_.c_str());
    if (ok != 1) {
        error_ = "cannot check the server's name " + host_;
        return false;
    }
    return true;
}

bool TlsConnection::connected()
{
    int failure = 0;
    socklen_t size = sizeof failure;
    // SO_ERROR holds the result of the asynchronous connect. If getsockopt itself fails, failure
    // stays 0 and errno names the cause.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
        error_ = std::string("connect: ") + std::strerror(failure ? failure : errno);
        return false;
    }
    return true;
}

TlsConnection::Io TlsConnection::outcome(int result)
{
    // Must directly follow the failed call on the same thread, because SSL_get_error also looks at
    // that thread's error queue.
    const int code = SSL_get_error(ssl_, result);
    switch (code) {
    case SSL_ERROR_WANT_READ:
        return Io::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return Io::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
        return Io::Closed;
    case SSL_ERROR_SYSCALL:
        // An empty queue means the trouble came from the socket. The callers set errno to 0 first,
        // so a zero here means a plain end of stream and not a stale error.
        if (ERR_peek_error() == 0) {
            // The peer went away without a TLS close (or reset the connection).
            error_ = errno ? std::strerror(errno) : "connection closed";
            ERR_clear_error();
            return Io::Closed;
        }
        [[fallthrough]];
    default: {
        char text[256];
        ERR_error_string_n(ERR_get_error(), text, sizeof text);
        error_ = text;
        // A rejected certificate shows up only as a general handshake error, so the verification
        // reason is added.
        const long verify = SSL_get_verify_result(ssl_);
        if (verify != X509_V_OK) {
            error_ += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
        }
        // The queue is shared by the connections on this thread; leftover entries would be taken
        // for another one's failure.
        ERR_clear_error();
        return Io::Failed;
    }
    }
}

TlsConnection::Io TlsConnection::handshake()
{
    errno = 0;
    const int result = SSL_do_handshake(ssl_);
    return result == 1 ? Io::Done : outcome(result);
}

TlsConnection::Io TlsConnection::write(std::string_view bytes)
{
    errno = 0;
    // OpenSSL's default mode has no partial writes, so a positive result means all of the bytes
    // were taken.
    const int result = SSL_write(ssl_, bytes.data(), int(bytes.size()));
    return result > 0 ? Io::Done : outcome(result);
}

TlsConnection::Io TlsConnection::read(char* buffer, std::size_t size, std::size_t& got)
{
    errno = 0;
    const int result = SSL_read(ssl_, buffer, int(size));
    got = result > 0 ? std::size_t(result) : 0;
    return result > 0 ? Io::Done : outcome(result);
}
