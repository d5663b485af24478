// A TCP balancer in front: connections to the server's balancer port start with the PROXY protocol
// header, and the server counts each player by the address in it. Only the trusted balancer may
// connect there, and only with a header.
#include "tests/server_e2e/RawConnection.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace {

// A TLS client on a raw connection that first sends `header`, as a balancer would.
class ProxiedClient {
public:
    ProxiedClient(int port, const std::string& header, const char* source = "127.0.0.1")
        : connection_(port, source)
        , context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free)
    {
        SSL_CTX_load_verify_locations(context_.get(), TestCertificates::get().caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
        if (!connection_.connected() || !connection_.send(header)) {
            return;
        }
        ssl_.reset(SSL_new(context_.get()));
        SSL_set_fd(ssl_.get(), connection_.fd());
        SSL_set_tlsext_host_name(ssl_.get(), "127.0.0.1");
        connected_ = SSL_connect(ssl_.get()) == 1;
    }

    /// The status line of a GET of the path, or "" when no answer came.
    std::string get(const std::string& path)
    {
        if (!connected_) {
            return "";
        }
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (SSL_write(ssl_.get(), request.data(), int(request.size())) <= 0) {
            return "";
        }
        char buffer[4096];
        const int read = SSL_read(ssl_.get(), buffer, sizeof buffer);
        if (read <= 0) {
            return "";
        }
        const std::string reply(buffer, std::size_t(read));
        return reply.substr(0, reply.find("\r\n"));
    }

private:
    RawConnection connection_;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_ { nullptr, SSL_free };
    bool connected_ = false;
};

std::string header(const char* player)
{
    return std::string("PROXY TCP4 ") + player + " 127.0.0.1 40000 443\r\n";
}

TEST(ProxyProtocol, EachPlayerIsCountedByTheAddressTheBalancerNames)
{
    ServerHarness server([](ServerConfig& config) {
        config.proxyPort = 0;
        config.connectionsPerAddress = 2;
    });
    ASSERT_GT(server.proxyPort(), 0);
    // Two connections of one player, held open: the limit of two per address is reached for them...
    ProxiedClient first(server.proxyPort(), header("203.0.113.7"));
    ProxiedClient second(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(first.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    EXPECT_EQ(second.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    ProxiedClient third(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(third.get("/Pellamor/health/alive"), "") << "a third connection of the same player is refused";
    // ...and for them alone: another player through the same balancer is served.
    ProxiedClient other(server.proxyPort(), header("203.0.113.8"));
    EXPECT_EQ(other.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    // The binary version of the header, and the balancer's own check without a player address.
    const std::string binary = std::string("\r\n\r\n\0\r\nQUIT\n\x21\x11\x00\x0C", 16)
        + std::string("\xCB\x00\x71\x09\x7F\x00\x00\x01\x13\x88\x01\xBB", 12);
    ProxiedClient versionTwo(server.proxyPort(), binary);
    EXPECT_EQ(versionTwo.get("/Pellamor/health/ready"), "HTTP/1.1 200 OK");
    ProxiedClient check(server.proxyPort(), "PROXY UNKNOWN\r\n");
    EXPECT_EQ(check.get("/Pellamor/health/ready"), "HTTP/1.1 200 OK");
}

TEST(ProxyProtocol, TheBalancerPortServesNoOneElse)
{
    ServerHarness server([](ServerConfig& config) {
        config.proxyPort = 0;
        config.proxyTrusted = { "127.0.0.1" };
    });
    // Not the trusted balancer: a header from there could claim any address.
    ProxiedClient stranger(server.proxyPort(), header("203.0.113.7"), "127.0.0.2");
    EXPECT_EQ(stranger.get("/Pellamor/health/alive"), "");
    // The balancer without a header: the TLS handshake is no PROXY header.
    ProxiedClient bare(server.proxyPort(), "");
    EXPECT_EQ(bare.get("/Pellamor/health/alive"), "");
    ProxiedClient broken(server.proxyPort(), "PROXY TCP4 203.0.113.7 nowhere 1 2\r\n");
    EXPECT_EQ(broken.get("/Pellamor/health/alive"), "");
    // The header on the players' own port is no TLS: nothing is served there either.
    ProxiedClient wrongPort(server.clientPort(), header("203.0.113.7"));
    EXPECT_EQ(wrongPort.get("/Pellamor/health/alive"), "");
    // And the balancer as it should be is served.
    ProxiedClient balancer(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(balancer.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
}

} // namespace
