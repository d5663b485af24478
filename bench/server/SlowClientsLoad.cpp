// Load run of the server's HTTP layer: a probe logs in over and over, first alone, then while
// hundreds of slow clients (one byte of a request a second, from many loopback addresses) and idle
// keep-alive connections are held open, reconnecting whenever the server cuts them off. Prints the
// probe's latency percentiles of both phases, from one run against one server.
//   pellamor_slow_clients_load PORT SECONDS SLOW IDLE

#include "protocol/EncryptUtil.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::atomic<bool> stopping { false };
std::atomic<long> connects { 0 };
std::atomic<long> openConnections { 0 };

// A TLS connection from a loopback source address; no certificate check (only timing matters).
class Connection {
public:
    Connection(SSL_CTX* context, int port, const std::string& source)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from {};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        timeval wait { 30, 0 };
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            return;
        }
        ssl_ = SSL_new(context);
        SSL_set_fd(ssl_, fd_);
        ok_ = SSL_connect(ssl_) == 1;
        if (ok_) {
            ++connects;
            ++openConnections;
        }
    }
    ~Connection()
    {
        if (ok_) {
            --openConnections;
        }
        if (ssl_) {
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    bool ok() const { return ok_; }
    bool send(const std::string& bytes)
    {
        return ok_ && SSL_write(ssl_, bytes.data(), int(bytes.size())) > 0;
    }
    // Reads until the end of a reply head and its body ("Content-Length"), or the end.
    bool readReply()
    {
        std::string got;
        char buffer[4096];
        for (;;) {
            const int n = SSL_read(ssl_, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            got.append(buffer, std::size_t(n));
            const std::size_t head = got.find("\r\n\r\n");
            const std::size_t length = got.find("Content-Length: ");
            if (head != std::string::npos && length != std::string::npos
                && got.size() >= head + 4 + std::stoul(got.substr(length + 16))) {
                return true;
            }
        }
    }
    // Waits (at most `wait`) for the server to close the connection.
    bool closedWithin(std::chrono::seconds wait)
    {
        timeval t { long(wait.count()), 0 };
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        char buffer[256];
        return SSL_read(ssl_, buffer, sizeof buffer) <= 0 && errno != EAGAIN;
    }

private:
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool ok_ = false;
};

const std::string kRequest = "GET /Pellamor/privacy?p=google HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::string sourceAddress(int client)
{
    // 16 clients share an address, below the server's limit per address.
    return "127.0.1." + std::to_string(1 + client / 16);
}

void slowClient(SSL_CTX* context, int port, int client)
{
    while (!stopping) {
        Connection c(context, port, sourceAddress(client));
        for (std::size_t sent = 0; c.ok() && !stopping && c.send(kRequest.substr(sent % kRequest.size(), 1));
             ++sent) {
            std::this_thread::sleep_for(1s);
        }
        std::this_thread::sleep_for(100ms);
    }
}

void idleClient(SSL_CTX* context, int port, int client)
{
    while (!stopping) {
        Connection c(context, port, sourceAddress(client));
        if (c.ok() && c.send(kRequest) && c.readReply()) {
            while (!stopping && !c.closedWithin(1s)) { }
        }
        std::this_thread::sleep_for(100ms);
    }
}

std::string loginTarget()
{
    const std::string fields = "probe-device::m::o::en::b::1.3.3::::i::";
    return "/Pellamor/user_new/loginUser?loginInfo="
        + EncryptUtil::Encrypt(EncryptUtil::base64_encode(fields));
}

struct Figures {
    std::size_t logins = 0, failures = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Figures probe(int port, std::chrono::seconds duration)
{
    httplib::SSLClient client("127.0.0.1", port);
    client.enable_server_certificate_verification(false);
    client.set_keep_alive(true);
    client.set_connection_timeout(30, 0);
    client.set_read_timeout(30, 0);
    const std::string target = loginTarget();
    std::vector<double> millis;
    Figures f;
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        auto reply = client.Get(target.c_str());
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!reply || reply->status != 200 || reply->body.find("\"status\":0") == std::string::npos) {
            ++f.failures;
        }
        std::this_thread::sleep_for(10ms);
    }
    std::sort(millis.begin(), millis.end());
    f.logins = millis.size();
    if (!millis.empty()) {
        f.p50 = millis[millis.size() / 2];
        f.p99 = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
        f.max = millis.back();
    }
    return f;
}

void print(const char* phase, const Figures& f)
{
    std::printf("%-44s logins %5zu  failed %3zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", phase, f.logins,
        f.failures, f.p50, f.p99, f.max);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PORT SECONDS SLOW IDLE\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::chrono::seconds seconds(std::atoi(argv[2]));
    const int slow = std::atoi(argv[3]);
    const int idle = std::atoi(argv[4]);
    // A slow client writes to a connection the server has just cut off: that must not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each phase shows as it ends, even if the run is cut off

    const Figures alone = probe(port, seconds);
    print("probe alone", alone);
    std::vector<std::thread> clients;
    for (int i = 0; i < slow; ++i) {
        clients.emplace_back(slowClient, context, port, i);
    }
    for (int i = 0; i < idle; ++i) {
        clients.emplace_back(idleClient, context, port, slow + i);
    }
    // Held open before the probe starts again.
    const auto ramp = Clock::now() + 20s;
    while (openConnections < (slow + idle) * 9 / 10 && Clock::now() < ramp) {
        std::this_thread::sleep_for(50ms);
    }
    const long openAtStart = openConnections;
    const Figures loaded = probe(port, seconds);
    const long openAtEnd = openConnections;
    char phase[128];
    std::snprintf(phase, sizeof phase, "probe beside %d slow + %d idle clients", slow, idle);
    print(phase, loaded);
    stopping = true;
    for (std::thread& t : clients) {
        t.join();
    }
    std::printf("connections held open: %ld at the start, %ld at the end; %ld connects in all (the server "
                "cuts slow and idle ones off; they come back)\n",
        openAtStart, openAtEnd, long(connects));
    std::printf("p99 ratio loaded/alone: %.2f\n", alone.p99 > 0 ? loaded.p99 / alone.p99 : 0.0);
    SSL_CTX_free(context);
    return alone.failures + loaded.failures == 0 ? 0 : 1;
}
