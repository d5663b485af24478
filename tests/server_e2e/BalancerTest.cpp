// The server behind HAProxy as server/balancer.sh runs it: TLS through the balancer to the server's
// PROXY-protocol port, a player's login, round and purchase served, and each player counted by
// their own address for the per-address limit, not by the balancer's.
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/RawTlsClient.h"
#include "tests/server_e2e/ServerProcess.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Binds to port 0 so that the kernel picks an unused port, reads the number back and closes the
// socket again, leaving the port for HAProxy to bind.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The kernel fills in the port in network byte order, so it is converted before use as a plain
    // number.
    return ntohs(address.sin_port);
}

std::string textOf(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The balancer's port the server logged.
int proxyPortIn(const std::string& log)
{
    // Must match the server's log text exactly; without a match the result is 0, which the test
    // treats as a failed start.
    const std::string marker = "the balancer's port (PROXY protocol first) is ";
    const std::string text = textOf(log);
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + marker.size());
}

// HAProxy, run by the project's script, for the length of a test.
class Balancer {
public:
    // Starts the script and returns at once, without waiting for HAProxy to accept connections;
    // the test's login loop does that waiting.
    Balancer(int listen, int proxyPort, const std::string& folder)
    {
        std::vector<std::string> words { "/bin/bash", PELLAMOR_BALANCER_SCRIPT, std::to_string(listen),
            std::to_string(proxyPort) };
        // Holds pointers into the strings of words, so words must stay unchanged until the spawn.
        // The closing nullptr marks the end of the list.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = folder + "/haproxy.log";
        // Keeps the script's error output, which the test prints when no login gets through.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Waits after SIGTERM so that the child is reaped and no zombie process is left behind; a pid_
    // of -1 means there is nothing to stop.
    ~Balancer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(Balancer, APlayerPlaysThroughHaproxyAndIsCountedByTheirOwnAddress)
{
    // The shell's "command -v" exits with 0 only if haproxy is on the PATH, so machines without it
    // skip the test.
    if (std::system("command -v haproxy >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "HAProxy is not installed (scripts/install-deps.sh installs it)";
    }
    char pattern[] = "/tmp/pellamor-balancer-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const TestCertificates& certs = TestCertificates::get();
    // Both ports are 0 and are read from the log after the start. The limit of two connections per
    // address is what the last part of the test relies on, and proxy_trusted names the loopback
    // address the balancer connects from.
    std::ofstream(folder + "/config.json")
        << "{\"port\": 0, \"proxy_port\": 0, \"proxy_trusted\": [\"127.0.0.1\"], \"threads\": 2, "
           "\"connections_per_address\": 2, \"database\": \""
        << folder << "/pellamor.db\", \"cert_file\": \"" << certs.certFile << "\", \"key_file\": \""
        << certs.keyFile << "\", \"receipt_check\": \"accept_any\", \"require_sessions\": false}";
    // The server has to come first because the balancer needs its PROXY port. Destruction runs in
    // reverse, so the balancer stops before the server.
    ServerProcess server(folder + "/config.json", folder + "/server.log");
    ASSERT_GT(server.port(), 0);
    const int proxyPort = proxyPortIn(folder + "/server.log");
    ASSERT_GT(proxyPort, 0) << textOf(folder + "/server.log");
    const int listen = freePort();
    Balancer balancer(listen, proxyPort, folder);

    // The balancer sends players once its health check found the process ready.
    std::unique_ptr<ResponsePacket> login;
    // Tries up to 100 times with a 100 ms pause before each, so at least ten seconds pass before
    // it gives up. Each try uses a new client, and the first login with status 0 ends the loop.
    for (int i = 0; i < 100 && !(login && login->status == 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        TestClient client(listen, certs.caFile);
        login = parseReply(client.get("/user_new/loginUser", "loginInfo", "balanced-device::m::o::en::b::1.3.3::::i::"));
    }
    ASSERT_TRUE(login) << textOf(folder + "/haproxy.log");
    ASSERT_EQ(login->status, 0);
    {
        // The block closes this client before the connections are counted below.
        TestClient client(listen, certs.caFile);
        const int id = login->playerData.userId;
        auto round = parseReply(client.get("/user_new/getGameInfo", "playInfo", std::to_string(id) + "::1::1::1.3.3"));
        ASSERT_TRUE(round);
        ASSERT_EQ(round->status, 0);
        // The report names the round just handed out by getGameInfo, so the two calls must stay in
        // this order.
        auto report = parseReply(
            client.get("/user_new/finishGame", "finishInfo", reportFields(id, 1, 0, 0, 0, {}, -1, round->config.round)));
        ASSERT_TRUE(report);
        EXPECT_EQ(report->status, 0);
        auto bought = parseReply(
            client.get("/user_new/setBuyItems", "buyItemsInfo", std::to_string(id) + "::com.corvane.pellamor.iap.power3"));
        ASSERT_TRUE(bought);
        EXPECT_EQ(bought->status, 0) << bought->message;
    }

    // Two connections of one player (from 127.0.0.2) reach the limit of two for that player alone.
    RawTlsClient first(listen, "", "127.0.0.2");
    RawTlsClient second(listen, "", "127.0.0.2");
    EXPECT_EQ(first.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    EXPECT_EQ(second.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    RawTlsClient third(listen, "", "127.0.0.2");
    // An empty status line means that no HTTP answer came back over the connection beyond the
    // limit.
    EXPECT_EQ(third.get("/Pellamor/health/alive"), "");
    // With the first two still open, this one is served only if the server counts by the player's
    // address. Counted by the balancer's address, all of them would share one limit and this would
    // be refused as well.
    RawTlsClient other(listen, "", "127.0.0.3");
    EXPECT_EQ(other.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    std::filesystem::remove_all(folder);
}

} // namespace
