/*
 * Accepts connections on a port of its own, strips the PROXY header from each and passes the
 * socket on with the address found there. One thread accepts; each admitted connection then gets a
 * short-lived detached thread that reads the header, so a slow sender delays nobody else. The
 * detached threads use this object, so reading_, guarded by mutex_, counts them and stop() waits
 * on idle_ for the count to reach zero. A pipe wakes the accepting thread out of its endless poll.
 */
#include "server/http/ProxyListener.h"

#include "server/http/ProxyHeader.h"
#include "server/http/SocketAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

ProxyListener::ProxyListener(std::string host, int port, std::vector<std::string> trusted, Taker take)
    : host_(std::move(host))
    , port_(port)
    , trusted_(std::move(trusted))
    , take_(std::move(take))
{
}

ProxyListener::~ProxyListener()
{
    stop();
}

bool ProxyListener::start(std::string& error)
{
    sockaddr_storage address {};
    const socklen_t length = listenAddress(host_, port_, address);
    if (length == 0) {
        error = "not a numeric address";
        return false;
    }
    listener_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // On failure the descriptors opened so far stay in the members, and stop(), which the
    // destructor calls, closes them. The pipe must exist before the thread starts, since the
    // thread polls it.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener_, 512) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        error = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
        return false;
    }
    sockaddr_storage bound {};
    socklen_t boundLength = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    // Port 0 lets the system choose, so the real number is read back before the thread starts.
    port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                             : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    thread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void ProxyListener::stop()
{
    // Only the first call does the work, so the destructor may follow an explicit stop(). The flag
    // is set before the wake byte is written, so the woken loop finds it set.
    if (stopping_.exchange(true)) {
        return;
    }
    if (wake_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    }
    // Joined before the descriptors are closed, because the loop still polls them. After this no
    // new reader can start, and reading_ can only fall.
    if (thread_.joinable()) {
        thread_.join();
    }
    {
        // The headers still being read give up within their own few seconds.
        std::unique_lock lock(mutex_);
        idle_.wait_for(lock, std::chrono::seconds(kHeaderSeconds + 1), [this] { return reading_ == 0; });
    }
    for (int fd : { listener_, wake_[0], wake_[1] }) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool ProxyListener::trusted(const sockaddr_storage& peer) const
{
    std::string text = addressText(reinterpret_cast<const sockaddr*>(&peer));
    // An IPv4 balancer reaching an IPv6 listener shows as ::ffff:a.b.c.d.
    if (text.rfind("::ffff:", 0) == 0) {
        text = text.substr(7);
    }
    // The texts must match exactly, so an IPv6 entry has to be written in the short form inet_ntop
    // produces, and a mapped IPv4 address as plain IPv4.
    for (const std::string& allowed : trusted_) {
        if (allowed == text) {
            return true;
        }
    }
    return false;
}

void ProxyListener::acceptLoop()
{
    pollfd watched[2] = { { listener_, POLLIN, 0 }, { wake_[0], POLLIN, 0 } };
    while (!stopping_.load()) {
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN)) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        sockaddr_storage peer {};
        socklen_t peerLength = sizeof peer;
        const int socket = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        // Only the balancer may say where a player comes from.
        if (!trusted(peer)) {
            ::close(socket);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // Counted before the thread exists, so stop() cannot miss a reader that has been
            // admitted but has not yet run.
            if (reading_ >= kMostReading) {
                ::close(socket);
                continue;
            }
            ++reading_;
        }
        std::thread([this, socket, peer, peerLength] { readHeader(socket, peer, peerLength); }).detach();
    }
}

// Peeks at what has come until the header is whole, then takes exactly its bytes, so the TLS
// handshake after it stays for the server.
void ProxyListener::readHeader(int socket, sockaddr_storage peer, socklen_t peerLength)
{
    // One deadline for the whole header: sending it byte by byte does not extend the time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHeaderSeconds);
    unsigned char bytes[ProxyHeader::kLongest];
    ProxyHeader header;
    while (header.state == ProxyHeader::State::NeedMore) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting { socket, POLLIN, 0 };
        if (left.count() <= 0 || ::poll(&waiting, 1, int(left.count())) <= 0) {
            break;
        }
        const ssize_t seen = ::recv(socket, bytes, sizeof bytes, MSG_PEEK);
        if (seen <= 0) {
            break;
        }
        const ProxyHeader read = ProxyHeader::parse(bytes, std::size_t(seen));
        // The buffer is full and the header still incomplete, so peeking again could show nothing
        // more.
        if (read.state == ProxyHeader::State::NeedMore && std::size_t(seen) == sizeof bytes) {
            break;
        }
        header = read;
        if (header.state == ProxyHeader::State::NeedMore) {
            // More to come: wait a moment rather than spin on the same bytes.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool taken = false;
    // These bytes were already seen by the peek, so the read takes them without waiting and stops
    // right before the TLS data.
    if (header.state == ProxyHeader::State::Done && ::recv(socket, bytes, header.length, 0) == ssize_t(header.length)) {
        // A connection without a player address is passed on under the balancer's own.
        const sockaddr_storage& source = header.local ? peer : header.source;
        const socklen_t length = header.local ? peerLength : header.sourceLength;
        taken = take_(socket, reinterpret_cast<const sockaddr*>(&source), length);
        if (!taken) {
            // The taker closes what it refuses (libmicrohttpd does).
            taken = true;
        }
    }
    // Reached with the socket still ours only when no usable header was read: time ran out, the
    // peer closed, or the header was bad.
    if (!taken) {
        ::close(socket);
    }
    std::lock_guard lock(mutex_);
    --reading_;
    // Notified under the lock, so a waiting stop() cannot go on, and the object cannot be
    // destroyed, before this call has returned.
    idle_.notify_all();
}
