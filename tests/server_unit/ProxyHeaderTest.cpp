// The PROXY protocol header a balancer sends before TLS: the player's address from both versions,
// a header still on its way, and every broken or missing one refused.
#include "server/http/ProxyHeader.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

namespace {

// The port is kept in network byte order, so ntohs comes before printing; an IPv6 address gets no
// brackets, and its port simply follows one more colon.
std::string addressOf(const ProxyHeader& header)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (header.source.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&header.source);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&header.source);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(v6->sin6_port));
}

ProxyHeader parse(const std::string& bytes)
{
    return ProxyHeader::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The length is given because the signature holds a zero byte, at which a plain C string would end
// after four characters.
const std::string kSignature("\r\n\r\n\0\r\nQUIT\n", 12);

// Builds a binary header: signature, one byte with version 2 in its high half and the command in
// its low half, family, then the block's length, high byte first. A 12-byte block gives the length
// bytes 0x00 0x0C.
std::string v2(unsigned char command, unsigned char family, const std::string& block)
{
    return kSignature + std::string(1, char(0x20 | command)) + std::string(1, char(family))
        + std::string(1, char(block.size() >> 8)) + std::string(1, char(block.size() & 0xFF)) + block;
}

TEST(ProxyHeader, ReadsThePlayersAddressFromEitherVersion)
{
    const std::string tls = "\x16\x03\x01"; // the handshake that follows stays unread
    const ProxyHeader v4 = parse("PROXY TCP4 203.0.113.7 10.0.0.1 56324 443\r\n" + tls);
    ASSERT_EQ(v4.state, ProxyHeader::State::Done);
    // 41 characters of text and the CR LF; the three bytes of tls are not counted.
    EXPECT_EQ(v4.length, 43u);
    EXPECT_EQ(addressOf(v4), "203.0.113.7:56324");
    const ProxyHeader v6 = parse("PROXY TCP6 2001:db8::7 2001:db8::1 4000 443\r\n");
    ASSERT_EQ(v6.state, ProxyHeader::State::Done);
    EXPECT_EQ(addressOf(v6), "2001:db8::7:4000");
    EXPECT_TRUE(parse("PROXY UNKNOWN\r\n").local);

    const std::string block4 = std::string("\xCB\x00\x71\x08\x0A\x00\x00\x01\x13\x88\x01\xBB", 12);
    const ProxyHeader binary = parse(v2(1, 0x11, block4) + tls);
    ASSERT_EQ(binary.state, ProxyHeader::State::Done);
    // 12 bytes of signature, 4 of command, family and length, and the 12-byte block.
    EXPECT_EQ(binary.length, 28u);
    EXPECT_EQ(addressOf(binary), "203.0.113.8:5000");
    const ProxyHeader local = parse(v2(0, 0x00, ""));
    ASSERT_EQ(local.state, ProxyHeader::State::Done);
    EXPECT_TRUE(local.local) << "the balancer's own health check";
}

TEST(ProxyHeader, WaitsForTheRestAndRefusesAnythingElse)
{
    // The last one is cut at 20 of its 28 bytes, so the fixed part is complete and the block is
    // not.
    for (const std::string& partial : { std::string("PRO"), std::string("PROXY TCP4 203.0.113.7 10.0"),
             kSignature.substr(0, 7), v2(1, 0x11, std::string(12, '\x01')).substr(0, 20) }) {
        EXPECT_EQ(parse(partial).state, ProxyHeader::State::NeedMore) << partial.size();
    }
    // Among these, 99999 is above the highest port 65535, the 120 digits run on without a line
    // end, command 3 is neither of the two used above, and the last header carries version 1 in
    // place of 2.
    for (const std::string& bad : { std::string("\x16\x03\x01\x02\x00", 5), std::string("GET / HTTP/1.1\r\n"),
             std::string("PROXY TCP4 203.0.113.7 10.0.0.1 99999 443\r\n"),
             std::string("PROXY TCP4 not-an-address 10.0.0.1 1 443\r\n"), std::string("PROXY TCP5 a b 1 2\r\n"),
             "PROXY TCP4 " + std::string(120, '1'), v2(3, 0x11, std::string(12, '\x01')),
             kSignature + std::string("\x10\x11\x00\x0C", 4) + std::string(12, '\x01') }) {
        EXPECT_EQ(parse(bad).state, ProxyHeader::State::Bad) << bad;
    }
}

} // namespace
