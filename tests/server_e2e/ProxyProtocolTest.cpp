// A TCP balancer in front: connections to the server's balancer port start with the PROXY protocol
// header, and the server counts each player by the address in it. Only the trusted balancer may
// connect there, and only with a header.
#include "tests/server_e2e/RawTlsClient.h"
#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    RawTlsClient first(server.proxyPort(), header("203.0.113.7"));
    RawTlsClient second(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(first.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    EXPECT_EQ(second.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    RawTlsClient third(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(third.get("/Pellamor/health/alive"), "") << "a third connection of the same player is refused";
    // ...and for them alone: another player through the same balancer is served.
    RawTlsClient other(server.proxyPort(), header("203.0.113.8"));
    EXPECT_EQ(other.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
    // The binary version of the header, and the balancer's own check without a player address.
    const std::string binary = std::string("\r\n\r\n\0\r\nQUIT\n\x21\x11\x00\x0C", 16)
        + std::string("\xCB\x00\x71\x09\x7F\x00\x00\x01\x13\x88\x01\xBB", 12);
    RawTlsClient versionTwo(server.proxyPort(), binary);
    EXPECT_EQ(versionTwo.get("/Pellamor/health/ready"), "HTTP/1.1 200 OK");
    RawTlsClient check(server.proxyPort(), "PROXY UNKNOWN\r\n");
    EXPECT_EQ(check.get("/Pellamor/health/ready"), "HTTP/1.1 200 OK");
}

TEST(ProxyProtocol, TheBalancerPortServesNoOneElse)
{
    ServerHarness server([](ServerConfig& config) {
        config.proxyPort = 0;
        config.proxyTrusted = { "127.0.0.1" };
    });
    // Not the trusted balancer: a header from there could claim any address.
    RawTlsClient stranger(server.proxyPort(), header("203.0.113.7"), "127.0.0.2");
    EXPECT_EQ(stranger.get("/Pellamor/health/alive"), "");
    // The balancer without a header: the TLS handshake is no PROXY header.
    RawTlsClient bare(server.proxyPort(), "");
    EXPECT_EQ(bare.get("/Pellamor/health/alive"), "");
    RawTlsClient broken(server.proxyPort(), "PROXY TCP4 203.0.113.7 nowhere 1 2\r\n");
    EXPECT_EQ(broken.get("/Pellamor/health/alive"), "");
    // The header on the players' own port is no TLS: nothing is served there either.
    RawTlsClient wrongPort(server.clientPort(), header("203.0.113.7"));
    EXPECT_EQ(wrongPort.get("/Pellamor/health/alive"), "");
    // And the balancer as it should be is served.
    RawTlsClient balancer(server.proxyPort(), header("203.0.113.7"));
    EXPECT_EQ(balancer.get("/Pellamor/health/alive"), "HTTP/1.1 200 OK");
}

} // namespace
