/*
 * Recognises a PROXY header at the start of a byte buffer and extracts the sender's address. The
 * first bytes choose between the binary and the text reader; a buffer that is so far only a prefix
 * of either form yields the default state, NeedMore. Nothing is remembered between calls, so the
 * caller passes all the bytes again from the first one each time. A header that is Done gives the
 * number of bytes to consume, and failures return a fresh header, dropping any half-filled
 * address.
 */
#include "server/http/ProxyHeader.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kSignature[12] = { 0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D, 0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A };
constexpr std::size_t kLongestText = 107; // "PROXY TCP6 " and two full IPv6 addresses and ports, CRLF

ProxyHeader bad()
{
    ProxyHeader header;
    header.state = ProxyHeader::State::Bad;
    return header;
}

bool port(const std::string& text, std::uint16_t& out)
{
    // Five digits at most keep strtol far from overflow. A value such as 70000 is cut down when
    // stored in out but returns false, so out counts only on true.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    out = std::uint16_t(value);
    return value <= 65535;
}

// "PROXY TCP4 203.0.113.7 10.0.0.1 56324 443\r\n"
ProxyHeader text(const unsigned char* data, std::size_t size)
{
    const std::string received(reinterpret_cast<const char*>(data), std::min(size, kLongestText));
    const std::size_t end = received.find("\r\n");
    if (end == std::string::npos) {
        // The line end must come within the first 107 bytes. With fewer received it may still
        // arrive; with that many it is too late.
        return size < kLongestText ? ProxyHeader {} : bad();
    }
    std::vector<std::string> words;
    // Two spaces in a row give an empty word, so the count of six below also refuses doubled
    // separators.
    for (std::size_t at = 0; at < end;) {
        const std::size_t space = received.find(' ', at);
        const std::size_t stop = space == std::string::npos || space > end ? end : space;
        words.push_back(received.substr(at, stop - at));
        at = stop + 1;
    }
    ProxyHeader header;
    header.length = end + 2;
    header.state = ProxyHeader::State::Done;
    // Checked before the word count, because whatever follows UNKNOWN on the line is ignored.
    if (words.size() >= 2 && words[0] == "PROXY" && words[1] == "UNKNOWN") {
        header.local = true;
        return header;
    }
    std::uint16_t sourcePort = 0, targetPort = 0;
    if (words.size() != 6 || words[0] != "PROXY" || !port(words[4], sourcePort) || !port(words[5], targetPort)) {
        return bad();
    }
    if (words[1] == "TCP4") {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&header.source);
        in_addr target {};
        // The target address is parsed only to refuse a malformed line; its value is dropped.
        if (::inet_pton(AF_INET, words[2].c_str(), &v4->sin_addr) != 1
            || ::inet_pton(AF_INET, words[3].c_str(), &target) != 1) {
            return bad();
        }
        v4->sin_family = AF_INET;
        v4->sin_port = htons(sourcePort);
        header.sourceLength = sizeof(sockaddr_in);
        return header;
    }
    if (words[1] == "TCP6") {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&header.source);
        in6_addr target {};
        if (::inet_pton(AF_INET6, words[2].c_str(), &v6->sin6_addr) != 1
            || ::inet_pton(AF_INET6, words[3].c_str(), &target) != 1) {
            return bad();
        }
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(sourcePort);
        header.sourceLength = sizeof(sockaddr_in6);
        return header;
    }
    return bad();
}

// The binary form: the signature, version and command, family and protocol, the length of the
// address block, then the addresses.
ProxyHeader binary(const unsigned char* data, std::size_t size)
{
    if (size < 16) {
        return {};
    }
    const unsigned version = data[12] >> 4, command = data[12] & 0x0F;
    const std::size_t blockLength = (std::size_t(data[14]) << 8) | data[15];
    // The caller peeks into a buffer of kLongest bytes, so a block over 216 bytes could never be
    // seen whole: it is refused now rather than waited for.
    if (version != 2 || command > 1 || blockLength > ProxyHeader::kLongest - 16) {
        return bad();
    }
    if (size < 16 + blockLength) {
        return {};
    }
    ProxyHeader header;
    header.state = ProxyHeader::State::Done;
    // The length covers the whole announced block, including anything after the addresses. A block
    // of 12 bytes makes 28 in all, and the next byte belongs to the connection's own data.
    header.length = 16 + blockLength;
    const unsigned family = data[13] >> 4, protocol = data[13] & 0x0F;
    if (command == 0 || protocol != 1) {
        header.local = true; // the balancer's own connection, or not TCP: no player address
        return header;
    }
    const unsigned char* block = data + 16;
    // Two addresses of 4 bytes, then two ports of 2, so the source port is at 8. Both are already
    // in network order and are copied without swapping.
    if (family == 1 && blockLength >= 12) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&header.source);
        v4->sin_family = AF_INET;
        std::memcpy(&v4->sin_addr, block, 4);
        std::memcpy(&v4->sin_port, block + 8, 2);
        header.sourceLength = sizeof(sockaddr_in);
        return header;
    }
    // The same layout with addresses of 16 bytes: the source port is at 32, and 36 bytes are
    // needed.
    if (family == 2 && blockLength >= 36) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&header.source);
        v6->sin6_family = AF_INET6;
        std::memcpy(&v6->sin6_addr, block, 16);
        std::memcpy(&v6->sin6_port, block + 32, 2);
        header.sourceLength = sizeof(sockaddr_in6);
        return header;
    }
    // An unspecified family counts as having no player address; another family, or a block too
    // short for its addresses, is an error.
    header.local = family == 0;
    return header.local ? header : bad();
}

} // namespace

ProxyHeader ProxyHeader::parse(const unsigned char* data, std::size_t size)
{
    const std::size_t compared = std::min(size, sizeof kSignature);
    // With no bytes yet the comparison covers nothing and succeeds, which gives NeedMore.
    if (std::memcmp(data, kSignature, compared) == 0) {
        return size < sizeof kSignature ? ProxyHeader {} : binary(data, size);
    }
    static const char kText[] = "PROXY ";
    if (std::memcmp(data, kText, std::min(size, sizeof kText - 1)) == 0) {
        return size < sizeof kText - 1 ? ProxyHeader {} : text(data, size);
    }
    return bad();
}
